/*
 * Puts four tree-shaped tables through the same checks, most of them looped over one list of
 * paths, JSON keys and SQL names. Requests go in through the assembled engine as the
 * administrator, and the rows and log entries they leave are then read straight from the database.
 * Every test starts from a fresh database copy in which each tree holds only its root, so row and
 * log counts are exact. States the routes cannot produce are written with SQL.
 */
#include "app/controller/baseset/tree_controller.h"

#include "app/api_fixture.h"

namespace cv::controller::baseset {
namespace {

using nlohmann::json;

// POST goes to prefix + add and the full list to prefix + list. `key` names the node's name in
// JSON, `column` the same in SQL; `noun` is both the word in messages and log titles and the
// root's own name. `search` tells whether the tree has a /search route and a fullName field.
struct Tree {
  std::string prefix, key, table, column, add, list, noun;
  bool search;
};

// An empty `add` means that new nodes are posted to the prefix itself. The contract categories
// must stay first: two tests take kTrees[0] and name that table in their SQL.
const std::vector<Tree> kTrees{
    {"/api/baseset/contractCategory", "categoryName", "contract_category_set", "category_name", "",
     "/listContractCategoryNoPermission", "合同分类", true},
    {"/api/baseset/liableDepartment", "departName", "liable_department_set", "depart_name", "/addLiableDepartment",
     "/listLiableDepartmentNoPermission", "责任部门", true},
    {"/api/baseset/projectType", "typeName", "project_type_set", "type_name", "", "/listProjectTypeNoPermission",
     "项目分类", true},
    {"/api/baseset/partnerCategory", "partnerName", "partner_category_set", "partner_name", "",
     "/listPartnerCategoryNoPermission", "往来单位分类", false},
};

class TreeControllerTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }
  json Add(const Tree& t, const std::string& name, int64_t pid, json extra = json::object()) {
    extra[t.key] = name;
    extra["pid"] = pid;
    return CallJson("POST", t.prefix + t.add, extra.dump());
  }
  // Adds and returns the new node's id.
  int64_t Node(const Tree& t, const std::string& name, int64_t pid) {
    // EXPECT, because ASSERT cannot be used in a function that returns a value; max(id) is the new
    // row as long as ids rise and nothing else inserts.
    EXPECT_EQ(Add(t, name, pid)["code"], 200) << name;
    return Number("SELECT max(id) FROM " + t.table);
  }
  int64_t Field(const Tree& t, const std::string& column, int64_t id) {
    return Number("SELECT " + column + " FROM " + t.table + " WHERE id = ?", {id});
  }
  std::string Text(const Tree& t, const std::string& column, int64_t id) {
    auto v = dal::AppDB().Run(
        [&](dal::Conn& c) { return c.Scalar("SELECT " + column + " FROM " + t.table + " WHERE id = ?", {id}); });
    return v.ok() ? dal::ToText(*v) : "?";
  }
  static int64_t Logs(const std::string& title, int64_t type) {
    return Number("SELECT count(*) FROM sys_oper_log WHERE title = ? AND business_type = ?", {title, type});
  }
  // Compared with whole replies, so an additional field such as `data` fails the test too.
  static json Fails(const std::string& msg) { return {{"code", 500}, {"msg", msg}}; }
  static json Ok() { return {{"code", 200}, {"msg", "成功"}}; }
};

TEST_F(TreeControllerTest, TreeFlatListNodeAndSearchWithPaths) {
  for (const auto& t : kTrees) {
    SCOPED_TRACE(t.prefix);
    int64_t east = Node(t, "华东区", 0);
    int64_t shanghai = Node(t, "上海分部", east);
    int64_t pudong = Node(t, "浦东组", shanghai);
    Node(t, "Alpha Pd", 0);

    auto tree = CallJson("GET", t.prefix + "/tree")["data"];
    ASSERT_EQ(tree.size(), 5u);
    EXPECT_EQ(tree[0]["id"], 0);  // the root row, as the database holds it
    EXPECT_EQ(tree[0]["pid"], -1);
    EXPECT_EQ(tree[0]["haschild"], 1);
    EXPECT_EQ(tree[0][t.key], t.noun);
    for (const auto& row : tree) EXPECT_EQ(row.contains("fullName"), t.search) << row;
    // The tree carries the field but leaves it empty; a search fills it in.
    if (t.search) {
      EXPECT_EQ(tree[3]["fullName"], "");
    }
    // PDZ is Pu Dong Zu, the first letter of each syllable in capitals.
    json row{{"id", pudong}, {t.key, "浦东组"}, {"pyjm", "PDZ"}, {"pid", shanghai}, {"haschild", 0}};
    if (t.search) row["fullName"] = "";
    EXPECT_EQ(tree[3], row);

    std::string listPath = t.prefix + t.list;
    EXPECT_EQ(CallJson("GET", listPath)["data"].size(), 4u);                              // never the root
    auto some = CallJson("GET", listPath + "?" + t.key + "=%E4%B8%8A%E6%B5%B7")["data"];  // 上海
    ASSERT_EQ(some.size(), 1u);
    EXPECT_EQ(some[0]["id"], shanghai);

    EXPECT_EQ(CallJson("GET", t.prefix + "/" + std::to_string(shanghai))["data"][t.key], "上海分部");
    EXPECT_EQ(CallJson("GET", t.prefix + "/abc")["data"]["id"], 0);  // no number: the root
    EXPECT_EQ(CallJson("GET", t.prefix + "/abc")["data"][t.key], t.noun);
    // An unknown id is no error: it answers an empty node with id 0, told from the root by its
    // empty name.
    auto none = CallJson("GET", t.prefix + "/99999")["data"];
    EXPECT_EQ(none["id"], 0);
    EXPECT_EQ(none[t.key], "");

    if (!t.search) {
      EXPECT_EQ(Call("GET", t.prefix + "/search?keyword=pd").status, 200);  // the node route, read as 0
      EXPECT_EQ(CallJson("GET", t.prefix + "/search?keyword=pd")["data"]["id"], 0);
      continue;
    }
    // Initials in lower case, and the name in any case of its ASCII letters.
    auto hits = CallJson("GET", t.prefix + "/search?keyword=%20pd%20")["data"];
    ASSERT_EQ(hits.size(), 2u);
    // The path runs from the level below the root down to the node, joined by "/".
    EXPECT_EQ(hits[0]["fullName"], "华东区/上海分部/浦东组");
    EXPECT_EQ(hits[1]["fullName"], "Alpha Pd");
    EXPECT_EQ(CallJson("GET", t.prefix + "/search?keyword=%20%20"),
              (json{{"code", 200}, {"msg", "成功"}, {"data", json::array()}}));
    // The first three bytes of the noun are one whole UTF-8 character, which the root's name
    // contains and no added node's does.
    EXPECT_EQ(CallJson("GET", t.prefix + "/search?keyword=" + t.noun.substr(0, 3))["data"].size(), 0u);  // not the root
  }
}

TEST_F(TreeControllerTest, AddChecksTheParentAndTheSiblingsAndComputesTheInitials) {
  for (const auto& t : kTrees) {
    SCOPED_TRACE(t.prefix);
    int64_t a = Node(t, "甲", 0);
    int64_t b = Node(t, "乙", 0);
    EXPECT_EQ(Add(t, "丙", 99999), Fails("新增失败，父节点不存在"));
    EXPECT_EQ(Add(t, "丙", -1), Fails("新增失败，父节点不存在"));
    EXPECT_EQ(Add(t, "甲", 0), Fails("新增" + t.noun + " 甲 失败，该名称在同一父节点下已存在"));
    EXPECT_EQ(Add(t, "甲 ", 0), Ok());  // names compare byte for byte
    // The initials, id and child flag sent by the client are ignored; the checks on child - 1
    // below prove it.
    EXPECT_EQ(Add(t, "子", a, {{"pyjm", "XX"}, {"id", 777}, {"haschild", 1}}), Ok());
    EXPECT_EQ(Add(t, "子", b), Ok());  // the same name under another parent
    // The two adds just made took consecutive ids, so child is the one under b and child - 1 the
    // one under a.
    int64_t child = Number("SELECT max(id) FROM " + t.table);
    EXPECT_EQ(Text(t, "pyjm", child - 1), "Z");
    EXPECT_NE(child - 1, 777);
    EXPECT_EQ(Field(t, "haschild", child - 1), 0);
    EXPECT_EQ(Field(t, "haschild", a), 1);
    EXPECT_EQ(Logs("新增" + t.noun + "[子]", 1), 2);
    EXPECT_EQ(CallJson("POST", t.prefix + t.add, "{\"pid\":\"x\"}")["code"], 500);
  }
}

TEST_F(TreeControllerTest, RenameKeepsSiblingNamesApartAndRecomputesTheInitials) {
  for (const auto& t : kTrees) {
    SCOPED_TRACE(t.prefix);
    int64_t a = Node(t, "甲", 0);
    Node(t, "乙", 0);
    int64_t under = Node(t, "乙", a);
    auto rename = [&](const json& body) { return CallJson("PUT", t.prefix, body.dump()); };
    EXPECT_EQ(rename({{"id", 0}, {t.key, "x"}}), Fails("根节点不允许修改"));
    // A body without an id reads as id 0, hence the root.
    EXPECT_EQ(rename({{t.key, "x"}}), Fails("根节点不允许修改"));
    EXPECT_EQ(rename({{"id", 99999}, {t.key, "x"}}), Fails("修改失败，节点不存在"));
    EXPECT_EQ(rename({{"id", a}, {t.key, "乙"}}), Fails("修改" + t.noun + " 乙 失败，该名称在同一父节点下已存在！"));
    // The 乙 under the root does not clash, since only siblings count, and the node must not clash
    // with itself.
    EXPECT_EQ(rename({{"id", under}, {t.key, "乙"}, {"pyjm", "NO"}}), Ok());  // unchanged: written and logged
    EXPECT_EQ(Logs("修改" + t.noun + "[乙]为[乙]", 2), 1);
    // Letters are capitalised and digits kept: Bei gives BEI, 京 gives J, 2 stays, so BEIJ2; the
    // sent "NO" is dropped.
    EXPECT_EQ(rename({{"id", under}, {t.key, "Bei京2"}, {"pyjm", "NO"}}), Ok());
    EXPECT_EQ(Text(t, "pyjm", under), "BEIJ2");
    EXPECT_EQ(Field(t, "pid", under), a);
    EXPECT_EQ(Logs("修改" + t.noun + "[乙]为[Bei京2]", 2), 1);
  }
}

TEST_F(TreeControllerTest, DeleteTakesTheSubtreeAndFixesTheParent) {
  for (const auto& t : kTrees) {
    SCOPED_TRACE(t.prefix);
    int64_t a = Node(t, "甲", 0);
    int64_t b = Node(t, "乙", a);
    Node(t, "丙", b);
    Node(t, "丁", b);
    int64_t keep = Node(t, "戊", a);
    auto remove = [&](const std::string& id) { return CallJson("DELETE", t.prefix + "/" + id); };
    EXPECT_EQ(remove(std::to_string(b)), Ok());
    EXPECT_EQ(Number("SELECT count(*) FROM " + t.table + " WHERE id > 0"), 2);
    EXPECT_EQ(Field(t, "haschild", a), 1);  // 戊 is still there
    EXPECT_EQ(Logs("删除" + t.noun + "[乙]", 3), 1);
    EXPECT_EQ(remove(std::to_string(keep)), Ok());
    EXPECT_EQ(Field(t, "haschild", a), 0);
    EXPECT_EQ(remove(std::to_string(a)), Ok());
    EXPECT_EQ(Field(t, "haschild", 0), 0);  // the root follows its children

    EXPECT_EQ(remove("0"), Fails("根节点不允许删除"));
    EXPECT_EQ(remove("99999"), Fails("删除失败，节点不存在"));
    // Unlike the GET route, which reads "abc" as the root, a delete refuses text that is no
    // number.
    EXPECT_EQ(remove("abc"), Fails("abc转换失败：无效的整数格式"));
    EXPECT_EQ(remove("1,2"), Fails("1,2转换失败：无效的整数格式"));  // one id only
  }
}

TEST_F(TreeControllerTest, ClearAllKeepsTheRoot) {
  for (const auto& t : kTrees) {
    SCOPED_TRACE(t.prefix);
    Node(t, "乙", Node(t, "甲", 0));
    EXPECT_EQ(CallJson("DELETE", t.prefix + "/clearAll/all"), Ok());
    EXPECT_EQ(Number("SELECT count(*) FROM " + t.table), 1);
    EXPECT_EQ(Text(t, t.column, 0), t.noun);
    EXPECT_EQ(Field(t, "pid", 0), -1);
    EXPECT_EQ(Field(t, "haschild", 0), 0);
    EXPECT_EQ(Logs("清除所有" + t.noun + "节点", 3), 1);
  }
}

TEST_F(TreeControllerTest, ACycleOfParentLinksNeitherLoopsTheSearchNorTheDelete) {
  const auto& t = kTrees[0];
  int64_t a = Node(t, "环甲", 0);
  int64_t b = Node(t, "环乙", a);
  int64_t c = Node(t, "环丙", b);
  int64_t other = Node(t, "别处", 0);
  Exec("UPDATE contract_category_set SET pid = ? WHERE id = ?", {c, a});        // a foreign database: a -> c -> b -> a
  auto hits = CallJson("GET", t.prefix + "/search?keyword=%E7%8E%AF")["data"];  // 环
  ASSERT_EQ(hits.size(), 3u);
  // Walking up from 环甲 meets 环丙, then 环乙, whose parent is 环甲 again; the walk stops there instead
  // of repeating.
  EXPECT_EQ(hits[0]["fullName"], "环乙/环丙/环甲");
  EXPECT_EQ(CallJson("DELETE", t.prefix + "/" + std::to_string(b)), Ok());
  // Going down from 环乙 reaches 环丙 and 环甲 and then 环乙 once more; all three go and 别处 stays.
  EXPECT_EQ(Number("SELECT count(*) FROM contract_category_set WHERE id > 0"), 1);
  EXPECT_EQ(Field(t, "id", other), other);
}

// n characters of three bytes each: paths are counted in characters.
std::string Chars(size_t n, const std::string& one = "字") {
  std::string text;
  for (size_t i = 0; i < n; ++i) text += one;
  return text;
}

TEST_F(TreeControllerTest, NoAddOrRenameMakesAPathLongerThanTheFieldThatKeepsIt) {
  for (const auto& t : kTrees) {
    SCOPED_TRACE(t.prefix);
    const json addRefused = Fails("新增失败，" + t.noun + "的完整路径不能超过 500 个字符");
    const json renameRefused = Fails("修改失败，" + t.noun + "的完整路径（含下级节点）不能超过 500 个字符");
    // Six levels of 80 characters (a name holds 100): 485 with the five "/".
    int64_t pid = 0, second = 0;
    // Levels are named in digits, so that the search for 字 further down finds only the leaf. Level
    // 2 is remembered as a node with long paths below it.
    for (int level = 1; level <= 6; ++level) {
      pid = Node(t, Chars(80, std::to_string(level)), pid);
      if (level == 2) second = pid;
    }
    EXPECT_EQ(Add(t, Chars(15), pid), addRefused);  // 501
    int64_t leaf = Node(t, Chars(14), pid);         // 500, at the cap
    EXPECT_EQ(Add(t, "", leaf), addRefused);        // 501: an empty name still adds its "/"
    EXPECT_EQ(Number("SELECT count(*) FROM " + t.table + " WHERE id > 0"), 7);
    if (t.search) {
      auto hits = CallJson("GET", t.prefix + "/search?keyword=%E5%AD%97")["data"];  // "字": the leaf alone
      ASSERT_EQ(hits.size(), 1u);
      EXPECT_EQ(dal::TextCharacters(hits[0]["fullName"].get<std::string>()), 500u);
    }

    auto rename = [&](int64_t id, const std::string& name) {
      return CallJson("PUT", t.prefix, json{{"id", id}, {t.key, name}}.dump());
    };
    // Its own path is only 80 + 1 + 81 = 162, but one more character here lengthens every path
    // below it, so the rename must measure the descendants.
    EXPECT_EQ(rename(second, Chars(81, "2")), renameRefused);  // the leaf below would reach 501
    EXPECT_EQ(Text(t, t.column, second), Chars(80, "2"));
    EXPECT_EQ(rename(leaf, Chars(15)), renameRefused);
    // 499 now, which leaves room for the one character the next rename adds above it.
    EXPECT_EQ(rename(leaf, Chars(13)), Ok());
    EXPECT_EQ(rename(second, Chars(81, "2")), Ok());  // 500 again
    // A path already over the cap, as a foreign database may hold it: shortening passes.
    Exec("UPDATE " + t.table + " SET " + t.column + " = ? WHERE id = ?", {Chars(30), leaf});
    // With 81 characters at level 2 the leaf starts after 487, so 30 made 517 and 20 makes 507:
    // still over the cap, but shorter than before. The next line's 21 would grow it to 508 and is
    // refused.
    EXPECT_EQ(rename(leaf, Chars(20)), Ok());
    EXPECT_EQ(rename(leaf, Chars(21)), renameRefused);
    Exec("DELETE FROM " + t.table + " WHERE id > 0");
  }
}

TEST_F(TreeControllerTest, AReadErrorIsAnError) {
  Exec("ALTER TABLE contract_category_set RENAME TO moved_away");
  // With the table gone each read must pass SQLite's message on; an empty list or an empty node
  // would look like a tree without data.
  for (const char* path : {"/tree", "/search?keyword=a", "/listContractCategoryNoPermission", "/3"}) {
    auto reply = CallJson("GET", kTrees[0].prefix + path);
    EXPECT_EQ(reply["code"], 500) << path;
    EXPECT_NE(reply["msg"].get<std::string>().find("no such table"), std::string::npos) << reply;
  }
  EXPECT_EQ(Add(kTrees[0], "甲", 0)["code"], 500);
}

}  // namespace
}  // namespace cv::controller::baseset
