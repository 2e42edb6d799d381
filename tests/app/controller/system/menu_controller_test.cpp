/*
 * Exercises the menu routes as the administrator, against the menus that the test database already
 * holds. Requests are built from one default body that each test varies, and the results are
 * checked in the replies and in sys_menu. The tests cover the rule that a name is unique under its
 * parent, the refusal to delete a menu that has children, and the flat list beside the nested
 * trees.
 */
#include "app/controller/system/menu_controller.h"

#include "app/api_fixture.h"

namespace cv::controller::system {
namespace {

using nlohmann::json;

class MenuControllerTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }

  // The keys in `more` are added to the defaults or replace them. Passing a menuId, for instance,
  // turns the body of a create into that of an update.
  static std::string Menu(const std::string& name, int64_t parent, const json& more = json::object()) {
    json body = {{"menuName", name}, {"parentId", parent}, {"orderNum", 1}, {"path", "p"}, {"menuType", "C"}};
    body.update(more);
    return body.dump();
  }
};

TEST_F(MenuControllerTest, CreateRefusesANameTakenUnderTheSameParent) {
  EXPECT_EQ(CallJson("POST", "/api/system/menu", Menu("报表甲", 2)), json::parse(R"({"code":200,"msg":"成功"})"));
  // The same name under another parent is accepted; only the repeat under parent 2 is refused.
  EXPECT_EQ(CallJson("POST", "/api/system/menu", Menu("报表甲", 3))["code"], 200);
  EXPECT_EQ(CallJson("POST", "/api/system/menu", Menu("报表甲", 2)),
            json({{"code", 500}, {"msg", "新增菜单报表甲失败，菜单名称已存在"}}));

  auto row = dal::AppDB().Run(
      [](dal::Conn& c) { return c.Query("SELECT * FROM sys_menu WHERE menu_name = '报表甲' AND parent_id = 2"); });
  ASSERT_TRUE(row.ok());
  ASSERT_EQ(row->size(), 1u);
  const auto& r = row->front();
  // The request sent neither visible, status nor icon, so these are the values filled in on
  // creation.
  EXPECT_EQ(dal::ToText(r.Get("visible")), "0");
  EXPECT_EQ(dal::ToText(r.Get("status")), "0");
  EXPECT_EQ(dal::ToText(r.Get("icon")), "#");
  EXPECT_EQ(dal::ToText(r.Get("is_frame")), "0");  // left out of the request
  EXPECT_EQ(dal::ToText(r.Get("create_by")), "admin");
  EXPECT_FALSE(dal::ToText(r.Get("create_time")).empty());
}

TEST_F(MenuControllerTest, UpdateWritesEveryColumnAndKeepsNamesUnique) {
  ASSERT_EQ(CallJson("POST", "/api/system/menu", Menu("甲", 2))["code"], 200);
  ASSERT_EQ(CallJson("POST", "/api/system/menu", Menu("乙", 2))["code"], 200);
  int64_t a = Number("SELECT menu_id FROM sys_menu WHERE menu_name = '甲'");

  // The name belongs to the other menu under the same parent. The next update keeps the menu's own
  // name, which must not count as taken.
  EXPECT_EQ(CallJson("PUT", "/api/system/menu", Menu("乙", 2, {{"menuId", a}})),
            json({{"code", 500}, {"msg", "修改菜单乙失败，菜单名称已存在"}}));
  EXPECT_EQ(
      CallJson("PUT", "/api/system/menu", Menu("甲", 2, {{"menuId", a}, {"icon", "star"}, {"isFrame", 1}}))["code"],
      200);  // its own name
  auto detail = CallJson("GET", "/api/system/menu/" + std::to_string(a))["data"];
  EXPECT_EQ(detail["icon"], "star");
  EXPECT_EQ(detail["isFrame"], 1);
  // The component was never sent and reads back as an empty text, not as null.
  EXPECT_EQ(detail["component"], "");
  EXPECT_FALSE(detail.contains("createTime"));
  EXPECT_EQ(Number("SELECT count(*) FROM sys_menu WHERE menu_id = ? AND update_by = 'admin'", {a}), 1);

  // An update of an id that does not exist reports success but writes no row, and asking for that
  // id gives a record with menuId 0.
  EXPECT_EQ(CallJson("PUT", "/api/system/menu", Menu("丙", 2, {{"menuId", 99999}}))["code"], 200);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_menu WHERE menu_name = '丙'"), 0);
  EXPECT_EQ(CallJson("GET", "/api/system/menu/99999")["data"]["menuId"], 0);
}

TEST_F(MenuControllerTest, RemoveOnlyLeavesAndKeepTheirRoleLinks) {
  EXPECT_EQ(CallJson("DELETE", "/api/system/menu/4"), json({{"code", 500}, {"msg", "存在子菜单，不允许删除"}}));
  // Not a number: id 0, whose children are the top-level menus.
  EXPECT_EQ(CallJson("DELETE", "/api/system/menu/abc")["msg"], "存在子菜单，不允许删除");

  EXPECT_EQ(CallJson("DELETE", "/api/system/menu/40101")["code"], 200);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_menu WHERE menu_id = 40101"), 0);
  // The role's link outlives the deleted menu, so code that reads sys_role_menu can meet ids
  // without a menu.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_role_menu WHERE menu_id = 40101"), 1);
  auto checked = CallJson("GET", "/api/system/menu/roleMenuTreeselect/1")["checkedKeys"];
  // The checked keys leave the deleted menu out in spite of its link. Its neighbour 40102 is still
  // there, so the list is not merely empty.
  EXPECT_EQ(std::find(checked.begin(), checked.end(), 40101), checked.end());
  EXPECT_NE(std::find(checked.begin(), checked.end(), 40102), checked.end());
}

TEST_F(MenuControllerTest, ListAndTrees) {
  auto all = CallJson("GET", "/api/system/menu/list")["data"];
  // Without a filter the list holds every menu, flat, beginning with one of the top level.
  EXPECT_EQ(int64_t(all.size()), Number("SELECT count(*) FROM sys_menu"));
  EXPECT_EQ(all[0]["parentId"], 0);
  EXPECT_TRUE(all[0].contains("createTime"));

  // The name matches anywhere in the text, so the two log menus and the buttons below them are all
  // found.
  auto found = CallJson("GET", "/api/system/menu/list?menuName=%E6%97%A5%E5%BF%97");  // "日志"
  std::vector<std::string> names;
  for (const auto& m : found["data"]) names.push_back(m["menuName"]);
  EXPECT_EQ(names, (std::vector<std::string>{"登录日志", "操作日志", "登录日志查询", "登录日志删除", "登录日志导出",
                                             "操作日志查询", "操作日志删除", "操作日志导出"}));

  Exec("UPDATE sys_menu SET status = '1' WHERE menu_id = 3");
  auto tree = CallJson("GET", "/api/system/menu/treeselect")["data"];
  // Takes the labels of the top level only, in the order of the reply.
  std::vector<std::string> top;
  for (const auto& n : tree) top.push_back(n["label"]);
  EXPECT_EQ(top, (std::vector<std::string>{"合同管理", "统计报表", "系统管理", "数据维护", "我的消息"}));
  EXPECT_EQ(tree[0]["children"][0]["children"][0]["children"], json::array());  // a button: a leaf
  // A role id that is no number gives a tree with nothing checked, not an error.
  EXPECT_EQ(CallJson("GET", "/api/system/menu/roleMenuTreeselect/x")["checkedKeys"], json::array());
}

}  // namespace
}  // namespace cv::controller::system
