/*
 * Sends HTTP requests to the role endpoints and checks the JSON reply, the rows left in the role
 * tables and the title of the newest operation log row. The fixture signs in as the administrator
 * before a test starts; a test that needs a limited operator signs in again, and the requests
 * after that run as the new user. Refusals arrive as a code and message inside the JSON body, so
 * that is what the tests compare. State builds up within a test, so later steps rely on roles and
 * links left by earlier ones.
 */
#include "app/controller/system/role_controller.h"

#include "app/api_fixture.h"
#include "app/controller/system/workbook_files.h"

namespace cv::controller::system {
namespace {

using nlohmann::json;

class RoleControllerTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }

  // Reads the row with the highest oper_id, so call it right after the request under test, before
  // another logged request adds a newer row. A failed query gives an empty string, which then
  // fails the comparison with the expected title.
  static std::string LastLogTitle() {
    auto v = dal::AppDB().Run(
        [](dal::Conn& c) { return c.Scalar("SELECT title FROM sys_oper_log ORDER BY oper_id DESC LIMIT 1"); });
    return v.ok() ? dal::ToText(*v) : "";
  }

  // Counts link rows, not distinct menus, so a menu linked twice counts as 2.
  static int64_t Links(int64_t roleId) {
    return Number("SELECT count(*) FROM sys_role_menu WHERE role_id = ?", {roleId});
  }
};

// Whole replies are compared with this object, so an extra or missing key fails the check too.
const json kOk = json::parse(R"({"code":200,"msg":"成功"})");

TEST_F(RoleControllerTest, CreateAndUpdateWriteTheRoleAndItsMenus) {
  // The inner {3, 3} becomes a JSON array because its first element is no string, while the pairs
  // that start with a string form the object. The empty status must end up as '0' in the row.
  json create = {{"roleName", "审核员"}, {"roleSort", 5},  {"menuCheckStrictly", true},
                 {"status", ""},         {"remark", "甲"}, {"menuIds", {3, 3}}};
  EXPECT_EQ(CallJson("POST", "/api/system/role", create.dump()), kOk);
  EXPECT_EQ(LastLogTitle(), "新增角色[审核员]");
  int64_t id = Number("SELECT role_id FROM sys_role WHERE role_name = '审核员'");
  EXPECT_EQ(Links(id), 2);  // duplicates are kept as sent
  EXPECT_EQ(Number("SELECT count(*) FROM sys_role WHERE role_id = ? AND status = '0' AND create_by = 'admin'", {id}),
            1);
  // The same body sent a second time must fail on the role name alone.
  EXPECT_EQ(CallJson("POST", "/api/system/role", create.dump()),
            json({{"code", 500}, {"msg", "新增角色审核员失败，该角色名称已经存在！"}}));

  // No menuIds: the links stay; sort 0 keeps the sort; an empty remark empties it.
  json update = {{"roleId", id},  {"roleName", "审核员"}, {"roleSort", 0}, {"menuCheckStrictly", false},
                 {"status", "0"}, {"remark", ""}};
  EXPECT_EQ(CallJson("PUT", "/api/system/role", update.dump()), kOk);
  EXPECT_EQ(LastLogTitle(), "角色修改[审核员]");
  EXPECT_EQ(Links(id), 2);
  EXPECT_EQ(Number("SELECT role_sort FROM sys_role WHERE role_id = ?", {id}), 5);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_role WHERE role_id = ? AND remark = '' AND menu_check_strictly = 0", {id}),
            1);

  // An empty array differs from a missing key: it takes the two links away, where the update above
  // left them in place.
  update["menuIds"] = json::array();
  EXPECT_EQ(CallJson("PUT", "/api/system/role", update.dump()), kOk);
  EXPECT_EQ(Links(id), 0);

  // Another role already holds this name, so the uniqueness check covers renaming as well as
  // creating.
  update["roleName"] = "超级管理员";
  EXPECT_EQ(CallJson("PUT", "/api/system/role", update.dump()),
            json({{"code", 500}, {"msg", "修改成角色 超级管理员 失败，该角色名已经存在！"}}));
  update["menuIds"] = "3";
  EXPECT_EQ(CallJson("PUT", "/api/system/role", update.dump())["code"], 500);
}

TEST_F(RoleControllerTest, AnOperatorCannotRemoveOrDisableARoleTheyHold) {
  int64_t other = MakeRole("其它", {});
  int64_t mine = MakeRole("角色管理员", {40201, 40203, 40204});
  MakeUser("li", {mine});
  ASSERT_EQ(LoginAs("li", "secret12")["code"], 200);
  // Deleting and disabling share this ending; the expected messages differ in their first half.
  const std::string own = "【角色管理员】，否则该操作员将失去全部菜单权限！";
  EXPECT_EQ(CallJson("DELETE", "/api/system/role/" + std::to_string(mine))["msg"],
            "不能删除当前登录操作员所属的角色" + own);
  // The role that could be deleted comes first in the list. Both rows must still be there
  // afterwards, so one forbidden id refuses the whole request before anything is removed.
  EXPECT_EQ(CallJson("DELETE", "/api/system/role/" + std::to_string(other) + "," + std::to_string(mine))["msg"],
            "不能删除当前登录操作员所属的角色" + own);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_role WHERE role_id IN (?, ?)", {other, mine}), 2);
  json status = {{"roleId", mine}, {"status", "1"}};
  EXPECT_EQ(CallJson("PUT", "/api/system/role/changeStatus", status.dump())["msg"],
            "不能停用当前登录操作员所属的角色" + own);
  // The operator may send status 0 for a role they hold; the refusal is tied to disabling.
  status["status"] = "0";
  EXPECT_EQ(CallJson("PUT", "/api/system/role/changeStatus", status.dump()), kOk);
  EXPECT_EQ(LastLogTitle(), "设置角色[角色管理员]的角色状态为：启用");

  // The administrator does not hold this role, so the changes refused to li now go through.
  LoginAsAdmin();
  // An unlisted status value is accepted, and the log title shows the raw value in brackets.
  status["status"] = "7";
  EXPECT_EQ(CallJson("PUT", "/api/system/role/changeStatus", status.dump()), kOk);
  EXPECT_EQ(LastLogTitle(), "设置角色[角色管理员]的角色状态为：未知状态(7)");
  EXPECT_EQ(CallJson("PUT", "/api/system/role/changeStatus", R"({"roleId":999,"status":"1"})")["msg"], "角色不存在");
  // An id without a role does not stop the deletion, and the title names just the role that was
  // found. The links to menus and to users must go with the role, or they would point at nothing.
  EXPECT_EQ(CallJson("DELETE", "/api/system/role/" + std::to_string(mine) + ",99999"), kOk);
  EXPECT_EQ(LastLogTitle(), "删除角色[角色管理员]");
  EXPECT_EQ(Links(mine), 0);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user_role WHERE role_id = ?", {mine}), 0);
  // An id that is no number is an error here, and the message quotes the piece that could not be
  // read.
  EXPECT_EQ(CallJson("DELETE", "/api/system/role/3,x")["msg"], "x转换失败：无效的整数格式");
}

TEST_F(RoleControllerTest, GrantsAndWithdrawalsAndTheUserListsOfARole) {
  int64_t role = MakeRole("录入员", {});
  int64_t a = MakeUser("a", {});
  int64_t b = MakeUser("b", {});
  std::string ids = std::to_string(a) + "," + std::to_string(b);
  std::string r = std::to_string(role);
  // The valid id stands before the unreadable one, so the count of 0 shows that the list is
  // checked before the first link is written.
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/selectAll?roleId=" + r + "&userIds=" + std::to_string(a) +
                                ",x")["code"],
            500);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user_role WHERE role_id = ?", {role}), 0);
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/selectAll?roleId=999&userIds=" + ids)["msg"], "角色不存在");

  // No roleId is sent: the list holds users without a role, which is why it drops to 0 once both
  // are granted one.
  auto unallocated = CallJson("GET", "/api/system/role/authUser/unallocatedList?pageNum=1&pageSize=10");
  EXPECT_EQ(unallocated["total"], 2);  // admin holds role 1
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/selectAll?roleId=" + r + "&userIds=" + ids), kOk);
  EXPECT_EQ(LastLogTitle(), "给角色[录入员]分配用户");
  // Granting again keeps one link per user.
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/selectAll?roleId=" + r + "&userIds=" + ids), kOk);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user_role WHERE role_id = " + r), 2);
  EXPECT_EQ(CallJson("GET", "/api/system/role/authUser/unallocatedList?pageNum=1&pageSize=10")["total"], 0);
  // The total counts the matches across pages, 2 here, while pageSize=1 limits the rows to one.
  auto allocated = CallJson("GET", "/api/system/role/authUser/allocatedList?pageNum=1&pageSize=1&roleId=" + r);
  EXPECT_EQ(allocated["total"], 2);
  ASSERT_EQ(allocated["rows"].size(), 1u);
  EXPECT_EQ(allocated["rows"][0]["userName"], "a");
  EXPECT_FALSE(allocated["rows"][0].contains("password"));
  EXPECT_EQ(CallJson("GET", "/api/system/role/authUser/allocatedList?roleId=" + r + "&userName=b")["total"], 1);

  // roleId goes out as a string and userId as a number, and the endpoint takes both.
  json cancel = {{"roleId", r}, {"userId", a}};
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/cancel", cancel.dump()), kOk);
  EXPECT_EQ(LastLogTitle(), "给角色[录入员]取消授权");
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/cancelAll?roleId=" + r + "&userIds=" + std::to_string(b)), kOk);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user_role WHERE role_id = ?", {role}), 0);
}

TEST_F(RoleControllerTest, ListDetailAndExport) {
  // The first rows are dated when the database is laid beside the program.
  Exec("UPDATE sys_role SET create_time = '2026-01-02 03:04:05' WHERE role_id = 1");
  MakeRole("乙角色", {});
  // The third argument is the status, so this is the one role that the status=1 filter below
  // finds.
  int64_t off = MakeRole("丙角色", {}, "1");
  auto list = CallJson("GET", "/api/system/role/list?pageNum=1&pageSize=2");
  EXPECT_EQ(list["total"], 3);
  ASSERT_EQ(list["rows"].size(), 2u);
  EXPECT_EQ(list["rows"][0]["roleId"], 1);
  EXPECT_EQ(CallJson("GET", "/api/system/role/list?status=1")["rows"][0]["roleName"], "丙角色");
  // Comparing the whole object also pins which fields the detail has. The sort value 9 comes from
  // MakeRole.
  EXPECT_EQ(CallJson("GET", "/api/system/role/" + std::to_string(off))["data"],
            json::parse(R"({"roleId":)" + std::to_string(off) +
                        R"(,"roleName":"丙角色","roleSort":9,"menuCheckStrictly":true,"status":"1","remark":""})"));
  // An unreadable id answers with an empty role whose id is 0, not with an error.
  EXPECT_EQ(CallJson("GET", "/api/system/role/abc")["data"]["roleId"], 0);

  // Unlike the deletion, the export skips the unreadable x: the header and the two chosen roles
  // make 3 rows.
  auto reply = Call("POST", "/api/system/role/export", "selections=1," + std::to_string(off) + ",x",
                    {{"Content-Type", "application/x-www-form-urlencoded"}});
  // rfind with position 0 is a prefix test, which leaves the rest of the file name free.
  EXPECT_EQ(reply.HeaderValue("Content-Disposition").rfind("attachment; filename=\"role_", 0), 0u);
  auto rows = testing::DownloadRows(reply, dir_ / "roles.xlsx");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"角色编号", "角色名称", "显示顺序", "角色状态", "备注信息", "创建时间"}));
  EXPECT_EQ(rows[1][1], "超级管理员");
  EXPECT_EQ(rows[1][3], "正常");
  EXPECT_EQ(rows[2][3], "停用");
  ASSERT_EQ(rows[1].size(), 6u);
  EXPECT_EQ(rows[1][5], "2026-01-02 03:04:05");
  // Empty cells at the end of a row are not read back, so four of the six columns remain.
  EXPECT_EQ(rows[2].size(), 4u);  // no remark, no creation time
}

}  // namespace
}  // namespace cv::controller::system
