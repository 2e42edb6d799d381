/*
 * Runs the same checks over seven simple lists of names, two of which hold people and also keep
 * initials in pyjm. The kLists table carries everything in which the lists differ (routes, JSON
 * key, table, message texts), and the tests loop over it, so a new list is covered by adding one
 * row. The fixture's helpers write through the routes, while Text and Logs read the tables
 * directly.
 */
#include "app/controller/baseset/name_list_controller.h"

#include "app/api_fixture.h"

namespace cv::controller::baseset {
namespace {

using nlohmann::json;

// key is the JSON and query name and column the database name; they differ for liableParty, stored
// as liable_party. unguarded and add are route suffixes appended to prefix.
struct List {
  std::string prefix, key, table, column, unguarded, add, noun;
  // The two halves of the duplicate message around the name. They are kept per list because the
  // wording is not uniform: the status list has no space before the name on adding, the others do.
  std::string addBefore, addAfter, renameBefore, renameAfter;
  bool people;
};

const std::vector<List> kLists{
    {"/api/baseset/status", "status", "status_set", "status", "/listStatusNoPermission", "/addStatus", "合同状态",
     "新增合同状态", "失败，该状态已经存在", "修改合同状态 ", " 失败，该状态名称已存在！", false},
    {"/api/baseset/form", "form", "form_set", "form", "/listFormNoPermission", "/addForm", "合同形式", "新增合同形式 ",
     " 失败，该名称已经存在", "修改合同形式 ", " 失败，该名称已存在！", false},
    {"/api/baseset/performance", "performance", "performance_set", "performance", "/listPerformanceNoPermission",
     "/addPerformance", "执行方式", "新增执行方式 ", " 失败，该名称已经存在", "修改执行方式 ", " 失败，该名称已存在！",
     false},
    {"/api/baseset/currencytype", "currencytype", "currencytype_set", "currencytype", "/listCurrencyTypeNoPermission",
     "/addCurrencyType", "货币类型", "新增货币类型 ", " 失败，该名称已经存在", "修改货币类型 ", " 失败，该名称已存在！",
     false},
    {"/api/baseset/payment", "payment", "payment_set", "payment", "/listPaymentNoPermission", "/addPayment", "结算方式",
     "新增结算方式 ", " 失败，该名称已经存在", "修改结算方式 ", " 失败，该名称已存在！", false},
    {"/api/baseset/liableParty", "liableParty", "liable_party_set", "liable_party", "/listLiablePartyNoPermission",
     "/addLiableParty", "责任人", "新增责任人 ", " 失败，该名称已经存在", "修改责任人 ", " 失败，该名称已存在！", true},
    {"/api/baseset/salesperson", "salesperson", "salesperson_set", "salesperson", "/listSalespersonNoPermission",
     "/addSalesperson", "业务员", "新增业务员 ", " 失败，该名称已经存在", "修改业务员 ", " 失败，该名称已存在！", true},
};

class NameListControllerTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }
  // extra lets a test send further fields, such as a pyjm that the server has to ignore; the name
  // is set last and overrides an equal key.
  json Add(const List& l, const std::string& name, json extra = json::object()) {
    extra[l.key] = name;
    return CallJson("POST", l.prefix + l.add, extra.dump());
  }
  // Adds a name and returns its id. The add reply is only tested for its code, so the id is read
  // as the highest one in the table, which holds as long as nothing else inserts in between.
  int64_t Row(const List& l, const std::string& name) {
    EXPECT_EQ(Add(l, name)["code"], 200) << name;
    return Number("SELECT max(id) FROM " + l.table);
  }
  json Rename(const List& l, int64_t id, const std::string& name, json extra = json::object()) {
    extra["id"] = id;
    extra[l.key] = name;
    return CallJson("PUT", l.prefix, extra.dump());
  }
  std::string Text(const std::string& sql, const std::vector<dal::Value>& args = {}) {
    auto v = dal::AppDB().Run([&](dal::Conn& c) { return c.Scalar(sql, args); });
    return v.ok() ? dal::ToText(*v) : "?";
  }
  // The log types used here are 1 for adding, 2 for renaming and 3 for deleting.
  static int64_t Logs(const std::string& title, int64_t type) {
    return Number("SELECT count(*) FROM sys_oper_log WHERE title = ? AND business_type = ?", {title, type});
  }
  static json Fails(const std::string& msg) { return {{"code", 500}, {"msg", msg}}; }
  static json Ok() { return {{"code", 200}, {"msg", "成功"}}; }
};

TEST_F(NameListControllerTest, ListFiltersPagesAndSelects) {
  for (const auto& l : kLists) {
    SCOPED_TRACE(l.prefix);
    int64_t alpha = Row(l, "alpha");
    Row(l, "a_c");
    int64_t abc = Row(l, "abc");
    int64_t beta = Row(l, "beta");
    auto list = [&](const std::string& query, bool guarded = false) {
      return CallJson("GET", l.prefix + (guarded ? "/list" : l.unguarded) + "?" + query);
    };
    // Four rows at three per page leave one for page 2, the last added, while total still counts
    // all matches.
    auto page = list("pageNum=2&pageSize=3", true);
    EXPECT_EQ(page["total"], 4);
    ASSERT_EQ(page["rows"].size(), 1u);
    EXPECT_EQ(page["rows"][0]["id"], beta);
    EXPECT_EQ(list("pageSize=-1&" + l.key + "=a_c")["total"], 2);  // "_" is a wildcard: abc too
    auto all = list("pageSize=2&selections=all");
    EXPECT_EQ(all["rows"].size(), 2u);
    EXPECT_EQ(all["total"], 2);  // the rows on the page
    // Selected ids are trimmed and unreadable ones skipped: " abc-id ", "x" and " alpha-id" give
    // two rows. The page size of 1 does not apply to them, and the order is by id, not as
    // requested.
    auto chosen = list("pageSize=1&selections=%20" + std::to_string(abc) + "%20,x,%20" + std::to_string(alpha));
    EXPECT_EQ(chosen["rows"].size(), 2u);
    EXPECT_EQ(chosen["total"], 2);
    EXPECT_EQ(chosen["rows"][0]["id"], alpha);                               // by id
    // The filter "b" matches abc and beta, hence 2.
    EXPECT_EQ(list("pageSize=1&selections=x&" + l.key + "=b")["total"], 2);  // no id reads: every match, unpaged
    // A page size of 0 is an empty page, unlike -1, which turns paging off.
    EXPECT_EQ(list("pageSize=0")["rows"], json::array());
    EXPECT_EQ(list("pageNum=x")["code"], 500);

    auto one = CallJson("GET", l.prefix + "/" + std::to_string(abc))["data"];
    EXPECT_EQ(one["id"], abc);
    EXPECT_EQ(one[l.key], "abc");
    EXPECT_EQ(one.contains("pyjm"), l.people);
    if (l.people) {
      EXPECT_EQ(one["pyjm"], "ABC");
    }
    // An id that is not a number answers an empty record with id 0 instead of an error.
    EXPECT_EQ(CallJson("GET", l.prefix + "/abc")["data"]["id"], 0);
    EXPECT_EQ(CallJson("GET", l.prefix + "/abc")["data"][l.key], "");
  }
}

TEST_F(NameListControllerTest, PeopleListsComputeTheInitialsAndFilterOnBoth) {
  for (const auto& l : kLists) {
    if (!l.people) continue;
    SCOPED_TRACE(l.prefix);
    EXPECT_EQ(Add(l, "张三", {{"pyjm", "XX"}}), Ok());
    int64_t li = Row(l, "李Ming 2");
    Row(l, "张三丰");
    Row(l, "！？");
    // Initials take the first letter of each Chinese character and keep Latin letters and digits
    // in upper case; spaces and punctuation drop out. So "李Ming 2" gives LMING2 and "！？" an empty
    // string. The XX sent by the client is ignored.
    EXPECT_EQ(Text("SELECT group_concat(pyjm, '|') FROM " + l.table), "ZS|LMING2|ZSF|");
    // Lower-case "zs" finds both ZS and ZSF, so the filter ignores case and matches part of the
    // initials.
    EXPECT_EQ(CallJson("GET", l.prefix + "/list?pageSize=-1&pyjm=zs")["total"], 2);
    auto both = CallJson("GET", l.prefix + "/list?pageSize=-1&pyjm=zs&" + l.key + "=%E4%B8%B0");  // 丰
    ASSERT_EQ(both["rows"].size(), 1u);
    EXPECT_EQ(both["rows"][0][l.key], "张三丰");
    // Renaming computes the initials anew and again ignores the value sent along.
    EXPECT_EQ(Rename(l, li, "王五", {{"pyjm", "NO"}}), Ok());
    EXPECT_EQ(Text("SELECT pyjm FROM " + l.table + " WHERE id = ?", {li}), "WW");
  }
}

TEST_F(NameListControllerTest, AddAndRenameKeepNamesUnique) {
  for (const auto& l : kLists) {
    SCOPED_TRACE(l.prefix);
    int64_t a = Row(l, "甲");
    int64_t b = Row(l, " 乙");
    EXPECT_EQ(Add(l, "甲"), Fails(l.addBefore + "甲" + l.addAfter));
    EXPECT_EQ(Add(l, "甲 "), Ok());  // names compare exactly
    EXPECT_EQ(Add(l, ""), Ok());
    // An empty name is a name like any other: accepted once, refused as a duplicate the second
    // time.
    EXPECT_EQ(Add(l, ""), Fails(l.addBefore + l.addAfter));
    EXPECT_EQ(Logs("新增" + l.noun + "[甲]", 1), 1);

    EXPECT_EQ(Rename(l, a, " 乙"), Fails(l.renameBefore + " 乙" + l.renameAfter));
    EXPECT_EQ(Rename(l, b, " 乙"), Ok());  // unchanged: no check, written and logged
    EXPECT_EQ(Logs("修改" + l.noun + "[ 乙]为[ 乙]", 2), 1);
    EXPECT_EQ(Rename(l, a, "丙"), Ok());
    EXPECT_EQ(Text("SELECT " + l.column + " FROM " + l.table + " WHERE id = ?", {a}), "丙");
    EXPECT_EQ(Logs("修改" + l.noun + "[甲]为[丙]", 2), 1);
    // 丁 is free, so the rename gets as far as the missing row. With 丙, which is taken, the
    // duplicate message comes instead.
    EXPECT_EQ(Rename(l, 99999, "丁"), Fails("record not found"));
    EXPECT_EQ(Rename(l, 99999, "丙"), Fails(l.renameBefore + "丙" + l.renameAfter));
    EXPECT_EQ(CallJson("PUT", l.prefix, "{\"id\":\"x\"}")["code"], 500);
  }
}

TEST_F(NameListControllerTest, DeleteTakesUntrimmedIdsAndNamesWhatItFound) {
  for (const auto& l : kLists) {
    SCOPED_TRACE(l.prefix);
    int64_t a = Row(l, "甲");
    int64_t b = Row(l, "乙");
    Row(l, "丙");
    auto remove = [&](const std::string& ids) { return CallJson("DELETE", l.prefix + "/" + ids); };
    // Every id is parsed before anything is deleted: the valid first id does not go when a later
    // one is unreadable. Unlike the list's selections, a leading space is an error here too.
    EXPECT_EQ(remove(std::to_string(a) + ",x"), Fails("x转换失败：无效的整数格式"));
    EXPECT_EQ(remove(std::to_string(a) + ",%20" + std::to_string(b)),
              Fails(" " + std::to_string(b) + "转换失败：无效的整数格式"));
    EXPECT_EQ(Number("SELECT count(*) FROM " + l.table), 3);
    // Unknown ids are passed over, and the log title names just the rows that were found.
    EXPECT_EQ(remove(std::to_string(a) + "," + std::to_string(b) + ",99999"), Ok());
    EXPECT_EQ(Number("SELECT count(*) FROM " + l.table), 1);
    EXPECT_EQ(Logs("删除" + l.noun + "[甲], [乙]", 3), 1);
    // Even when nothing was found the call succeeds and is logged, with a title that ends after
    // the noun.
    EXPECT_EQ(remove("99999"), Ok());
    EXPECT_EQ(Logs("删除" + l.noun, 3), 1);
  }
}

TEST_F(NameListControllerTest, TheListStringOpensTheWrites) {
  // The role links only menus 305 and 30501 of the status list. That is enough to add a status,
  // while adding to the form list is refused with 601; the form list's NoPermission route still
  // answers.
  int64_t clerk = MakeUser("clerk", {MakeRole("状态", {305, 30501})});
  ASSERT_GT(clerk, 1);
  ASSERT_EQ(LoginAs("clerk", "secret12")["code"], 200);
  EXPECT_EQ(Add(kLists[0], "执行中"), Ok());
  EXPECT_EQ(Add(kLists[1], "书面"), (json{{"code", 601}, {"msg", "权限不足"}}));
  EXPECT_EQ(CallJson("GET", "/api/baseset/form/listFormNoPermission")["code"], 200);
}

TEST_F(NameListControllerTest, AReadErrorIsAnError) {
  // Renaming the table makes each query on it fail. The answer must be a 500 with the database's
  // message, not an empty list or the empty record that an unreadable id gets.
  Exec("ALTER TABLE status_set RENAME TO moved_away");
  for (const char* path : {"/list", "/listStatusNoPermission", "/3"}) {
    auto reply = CallJson("GET", kLists[0].prefix + path);
    EXPECT_EQ(reply["code"], 500) << path;
    EXPECT_NE(reply["msg"].get<std::string>().find("no such table"), std::string::npos) << reply;
  }
  EXPECT_EQ(Add(kLists[0], "甲")["code"], 500);
  EXPECT_EQ(CallJson("DELETE", kLists[0].prefix + "/1")["code"], 500);
}

}  // namespace
}  // namespace cv::controller::baseset
