// User 1 and role 1 stay the administrator's, and the routes that reach other users' data or
// the global settings need a string of the page that offers them: tried through the engine
// by users who hold exactly one string.
#include <filesystem>
#include <fstream>

#include "app/api_fixture.h"
#include "config/config.h"

namespace cv::controller::system {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// These are compared with the whole reply, so a reply with one more field would not match. Where a
// route also sends data, the tests compare only its code.
const json kOk = json::parse(R"({"code":200,"msg":"成功"})");
const json kNoRight = json::parse(R"({"code":601,"msg":"权限不足"})");

// A refusal by a rule of the route itself, code 500 with its text. A caller who lacks the needed
// string gets kNoRight with 601 instead, so the two codes tell which check stopped the call.
json Fails(const std::string& msg) { return {{"code", 500}, {"msg", msg}}; }

// Calls run as whoever logged in last, so a test switches its acting user by logging in again. The
// helpers below read the tables directly, which lets a test show that a refused call also changed
// nothing in the database.
class AdministratorTest : public testing::ApiTest {
 protected:
  // A user whose one role holds exactly the button of `perm` (none for an empty one), logged in.
  int64_t LoginHolding(const std::string& name, const std::string& perm) {
    std::vector<int64_t> menus;
    // The button is found by its string in sys_menu, and the role gets that one menu id. With an
    // empty string the role has no menus, and the user can do only what a login alone allows.
    if (!perm.empty()) menus.push_back(Number("SELECT menu_id FROM sys_menu WHERE perms = ?", {perm}));
    int64_t userId = MakeUser(name, {MakeRole(name + "的角色", menus)});
    EXPECT_EQ(LoginAs(name, "secret12")["code"], 200);
    return userId;
  }
  // The first value of the first row as text. A failed statement gives "?", which cannot be
  // mistaken for an empty column where a test expects "".
  static std::string Text(const std::string& sql, const std::vector<dal::Value>& args = {}) {
    auto v = dal::AppDB().Run([&](dal::Conn& c) { return c.Scalar(sql, args); });
    return v.ok() ? dal::ToText(*v) : "?";
  }
  // The ids of the users who hold role 1, joined by commas: "1" while user 1 is alone, "1,5" once
  // user 5 holds it too.
  static std::string AdminLinks() { return Text("SELECT group_concat(user_id) FROM sys_user_role WHERE role_id = 1"); }
};

TEST_F(AdministratorTest, OnlyUserOneGrantsOrWithdrawsRoleOneOnTheRoleSide) {
  // This user holds role 1 without being user 1, so there is a link that can be withdrawn. The
  // acting user holds the string for assigning users to roles, so the refusals below come from the
  // rule about role 1 and not from a missing right.
  int64_t boss = MakeUser("boss", {1});
  int64_t other = MakeRole("普通", {});
  int64_t self = LoginHolding("zhao", "system:role:user");
  std::string me = std::to_string(self), b = std::to_string(boss);
  const json grant = Fails("只有超级管理员可以分配超级管理员角色");
  const json withdraw = Fails("只有超级管理员可以取消超级管理员角色");
  const json userOne = Fails("只有超级管理员本人可以修改超级管理员的账号！");
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/selectAll?roleId=1&userIds=" + me), grant);
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/cancel", json({{"roleId", 1}, {"userId", boss}}).dump()),
            withdraw);
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/cancelAll?roleId=1&userIds=" + b), withdraw);
  // An ordinary role, but given to user 1: the account is protected as well as the role, and the
  // message is a different one.
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/selectAll?roleId=" + std::to_string(other) + "&userIds=1"),
            userOne);
  // None of the four refused calls changed a link.
  EXPECT_EQ(AdminLinks(), "1," + b);

  // Other roles and other users stay the string holder's to manage.
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/selectAll?roleId=" + std::to_string(other) + "&userIds=" + b),
            kOk);
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/cancelAll?roleId=" + std::to_string(other) + "&userIds=" + b),
            kOk);

  // The same grant and withdrawal pass for user 1. The acting user gains role 1 and the other one
  // loses it, so the links go from user 1 and boss to user 1 and the new holder.
  LoginAsAdmin();
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/selectAll?roleId=1&userIds=" + me), kOk);
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/cancel", json({{"roleId", 1}, {"userId", boss}}).dump()), kOk);
  EXPECT_EQ(AdminLinks(), "1," + me);
}

TEST_F(AdministratorTest, OnlyUserOneTakesRoleOneAwayOnTheUserSide) {
  int64_t boss = MakeUser("boss", {1});
  int64_t other = MakeRole("普通", {});
  const json withdraw = Fails("只有超级管理员可以取消超级管理员角色");
  LoginHolding("qian", "system:user:role");
  // The role ids sent here replace the user's whole set. A list that merely leaves role 1 out is
  // therefore a withdrawal, though the request never mentions role 1.
  EXPECT_EQ(
      CallJson("PUT", "/api/system/user/authRole?userId=" + std::to_string(boss) + "&roleIds=" + std::to_string(other)),
      withdraw);
  LoginHolding("sun", "system:user:edit");
  // The edit form reaches the same links by its roleIds, and an empty list would take every role
  // away, role 1 included.
  EXPECT_EQ(CallJson("PUT", "/api/system/user",
                     json({{"userId", boss}, {"userName", "boss"}, {"roleIds", json::array()}}).dump()),
            withdraw);
  EXPECT_EQ(AdminLinks(), "1," + std::to_string(boss));
  // Keeping role 1 while changing the rest is no grant and no withdrawal.
  EXPECT_EQ(CallJson("PUT", "/api/system/user",
                     json({{"userId", boss}, {"userName", "boss"}, {"roleIds", {1, other}}}).dump()),
            kOk);
}

TEST_F(AdministratorTest, NobodyButUserOneChangesUserOne) {
  const json userOne = Fails("只有超级管理员本人可以修改超级管理员的账号！");
  // Gives user 1 an avatar first, so that the refused deletion further down has something it could
  // have removed.
  Exec("UPDATE sys_user SET avatar = '/upFiles/avatar/admin_a.png' WHERE user_id = 1");
  LoginHolding("sun", "system:user:edit");
  // Tries to change the name and the email and to empty the roles in one request. The checks after
  // the refusals look at each of these.
  json rename = {
      {"userId", 1}, {"userName", "sun1"}, {"nickName", "x"}, {"email", "x@example.com"}, {"roleIds", json::array()}};
  EXPECT_EQ(CallJson("PUT", "/api/system/user", rename.dump()), userOne);
  EXPECT_EQ(CallJson("PUT", "/api/system/user/changeStatus", json({{"userId", 1}, {"status", "0"}}).dump()), userOne);
  EXPECT_EQ(CallJson("PUT", "/api/system/user/deleteUserAvatar", json({{"userId", 1}}).dump()), userOne);
  LoginHolding("qian", "system:user:role");
  EXPECT_EQ(CallJson("PUT", "/api/system/user/authRole?userId=1&roleIds="), userOne);

  // The email between the two bars is still empty, so neither the new name nor the new address was
  // stored, and the avatar is still there.
  EXPECT_EQ(Text("SELECT user_name || '|' || email || '|' || avatar FROM sys_user WHERE user_id = 1"),
            "admin||/upFiles/avatar/admin_a.png");
  EXPECT_EQ(AdminLinks(), "1");
  // User 1 may edit the own account. This request sends no roleIds at all.
  LoginAsAdmin();
  EXPECT_EQ(
      CallJson("PUT", "/api/system/user",
               json({{"userId", 1}, {"userName", "admin"}, {"nickName", "管理员"}, {"email", "a@example.com"}}).dump()),
      kOk);
}

TEST_F(AdministratorTest, NobodyButUserOneChangesRoleOneAndNobodyDeletesIt) {
  // Counted before the edit with an empty menuIds list, which would otherwise strip the role of
  // its menus. The count is compared again at the end.
  int64_t menus = Number("SELECT count(*) FROM sys_role_menu WHERE role_id = 1");
  LoginHolding("zhou", "system:role:edit");
  const json roleOne = Fails("只有超级管理员可以修改超级管理员角色！");
  json edit = {{"roleId", 1}, {"roleName", "超级管理员"}, {"roleSort", 1}, {"status", "1"}, {"menuIds", json::array()}};
  EXPECT_EQ(CallJson("PUT", "/api/system/role", edit.dump()), roleOne);
  EXPECT_EQ(CallJson("PUT", "/api/system/role/changeStatus", json({{"roleId", 1}, {"status", "1"}}).dump()), roleOne);
  LoginHolding("wu", "system:role:remove");
  EXPECT_EQ(CallJson("DELETE", "/api/system/role/1"), Fails("超级管理员角色不能删除！"));
  LoginAsAdmin();
  // Deleting role 1 is refused even to user 1, unlike editing it, which passes below.
  EXPECT_EQ(CallJson("DELETE", "/api/system/role/1"), Fails("超级管理员角色不能删除！"));
  // Both the edit and the status change above asked for status "1"; the stored "0" shows that
  // neither got through.
  EXPECT_EQ(Text("SELECT status FROM sys_role WHERE role_id = 1"), "0");
  EXPECT_EQ(Number("SELECT count(*) FROM sys_role_menu WHERE role_id = 1"), menus);
  EXPECT_EQ(AdminLinks(), "1");
  EXPECT_EQ(CallJson("PUT", "/api/system/role",
                     json({{"roleId", 1}, {"roleName", "超级管理员"}, {"roleSort", 1}, {"remark", "改"}}).dump()),
            kOk);
}

TEST_F(AdministratorTest, RoleIdsThatNameNoRoleAreRefused) {
  int64_t li = MakeUser("li", {});
  LoginAsAdmin();
  // All three are valid int64 numbers, the first being the largest one. They are refused because
  // no role has such an id, and the message repeats the id as it was sent.
  for (std::string id : {"9223372036854775807", "-1", "0"}) {
    EXPECT_EQ(CallJson("PUT", "/api/system/user/authRole?userId=" + std::to_string(li) + "&roleIds=" + id),
              Fails("角色不存在：" + id));
  }
  EXPECT_EQ(CallJson("PUT", "/api/system/user", json({{"userId", li}, {"userName", "li"}, {"roleIds", {-1}}}).dump()),
            Fails("角色不存在：-1"));
  EXPECT_EQ(
      CallJson(
          "POST", "/api/system/user",
          json({{"userName", "wang"}, {"nickName", "王"}, {"password", "secret12"}, {"roleIds", {424242}}}).dump()),
      Fails("角色不存在：424242"));
  // Only user 1 has role links, so none of the refused assignments left a row for a role that does
  // not exist.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user_role WHERE user_id <> 1"), 0);
  // A new user with an unknown role is refused as a whole: no account may remain that lacks the
  // roles asked for.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user WHERE user_name = 'wang'"), 0);
}

// A route of another user's data or of the settings: refused without a string of the page
// that offers it, passed with exactly one such string, and passed for one's own data.
TEST_F(AdministratorTest, RoutesOfOtherUsersAndSettingsNeedAStringOfTheirPage) {
  // The stored avatar path begins with /upFiles, while the file lies below the configured upload
  // directory. The test writes the file there itself, so the directory has to exist first.
  fs::path avatars = fs::path(config::AppConfig().Cvsoft.UpFilesPath) / "avatar";
  fs::create_directories(avatars);
  int64_t li = MakeUser("li", {});
  std::string other = "/upFiles/avatar/li_a.png";
  Exec("UPDATE sys_user SET avatar = ? WHERE user_id = ?", {other, li});
  json settings = CallJson("GET", "/api/system/setting/info");
  struct Case {
    std::string method, target, body, perm;
  } cases[] = {
      {"DELETE", "/api/common/fileDelete?filename=" + other, "", "system:user:edit"},
      {"DELETE", "/api/common/fileDelete?filename=" + other, "", "system:user:add"},
      {"PUT", "/api/system/user/deleteUserAvatar", json({{"userId", li}}).dump(), "system:user:edit"},
      {"POST", "/api/system/setting/save", R"({"isPic":0})", "system:setting:edit"},
      {"POST", "/api/system/setting/clearBackground", "", "system:setting:edit"},
      {"GET", "/api/system/role/authUser/allocatedList?roleId=1&pageNum=1&pageSize=10", "", "system:role:user"},
      {"GET", "/api/system/role/authUser/unallocatedList?roleId=1&pageNum=1&pageSize=10", "", "system:role:user"},
      {"GET", "/api/system/user/" + std::to_string(li), "", "system:user:edit"},
      {"GET", "/api/system/user/" + std::to_string(li), "", "system:user:resetPwd"},
      {"GET", "/api/system/user/authRole/" + std::to_string(li), "", "system:user:role"},
      {"GET", "/api/system/user/", "", "system:user:add"},
      {"GET", "/api/system/user/", "", "system:role:list"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Written anew for every case, since a DELETE case that passes removes the file.
    std::ofstream(avatars / "li_a.png") << "png";
    // The running number gives each case its own pair of users and roles: none0 and holder0, then
    // none1 and holder1.
    std::string tag = std::to_string(n++);
    LoginHolding("none" + tag, "");
    // The user without a string goes first, while the data the case works on is still in place.
    EXPECT_EQ(CallJson(c.method, c.target, c.body), kNoRight) << c.target;
    LoginHolding("holder" + tag, c.perm);
    EXPECT_EQ(CallJson(c.method, c.target, c.body)["code"], 200) << c.target << " " << c.perm;
    // The reply code alone would not show that the file is gone from the disk.
    if (c.method == "DELETE") {
      EXPECT_FALSE(fs::exists(avatars / "li_a.png"));
    }
  }

  // One's own record, avatar and avatar file need only the login.
  LoginAs("li", "secret12");
  // Set again because a case above has deleted this user's avatar, and the file is written again
  // for the same reason.
  Exec("UPDATE sys_user SET avatar = ? WHERE user_id = ?", {other, li});
  std::ofstream(avatars / "li_a.png") << "png";
  EXPECT_EQ(CallJson("GET", "/api/system/user/" + std::to_string(li))["data"]["userName"], "li");
  // Backslashes and a missing leading slash still lead to the same file, and it still counts as
  // the user's own.
  EXPECT_EQ(CallJson("DELETE", "/api/common/fileDelete?filename=upFiles\\avatar\\li_a.png")["code"], 200);
  EXPECT_FALSE(fs::exists(avatars / "li_a.png"));
  EXPECT_EQ(CallJson("PUT", "/api/system/user/deleteUserAvatar", json({{"userId", li}}).dump()), kOk);
  EXPECT_EQ(Text("SELECT avatar FROM sys_user WHERE user_id = ?", {li}), "");
  EXPECT_EQ(CallJson("GET", "/api/system/user/1"), kNoRight);
  // The answer is 601 and not the message about user 1's account: without the string the call is
  // stopped before that rule is reached.
  EXPECT_EQ(CallJson("PUT", "/api/system/user/deleteUserAvatar", json({{"userId", 1}}).dump()), kNoRight);
}

}  // namespace
}  // namespace cv::controller::system
