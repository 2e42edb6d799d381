/*
 * Drives the user endpoints as a client would and checks each outcome where it lands: the reply's
 * JSON, the rows in the database, the title of the newest operation log entry and the files in the
 * avatar folder. A test first makes roles and users, then logs in, since the session decides which
 * rules a request meets; a later login in the same test switches the caller. Refusals are checked
 * twice over, by the exact message and by reading back that nothing was written. The avatar
 * uploads at the end build on the same fixture and add a hand-written multipart request.
 */
#include "app/controller/system/user_controller.h"

#include <filesystem>
#include <fstream>

#include "app/api_fixture.h"
#include "config/config.h"
#include "framework/http/test_requests.h"

namespace cv::controller::system {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Compared with the whole reply, so a success that carries further keys, such as data or rows,
// does not equal it; those replies are checked by their code alone.
const json kOk = json::parse(R"({"code":200,"msg":"成功"})");

// The whole body of a refusal. The two pairs become a JSON object, and an additional key in the
// reply would break the comparison.
json Fails(const std::string& msg) { return {{"code", 500}, {"msg", msg}}; }

class UserControllerTest : public testing::ApiTest {
 protected:
  // Takes the entry with the highest oper_id. A failing read gives an empty text, and the status
  // cases count on an emptied log giving the same.
  static std::string LastLogTitle() {
    auto v = dal::AppDB().Run(
        [](dal::Conn& c) { return c.Scalar("SELECT title FROM sys_oper_log ORDER BY oper_id DESC LIMIT 1"); });
    return v.ok() ? dal::ToText(*v) : "";
  }
  // The first value of a query as text. A failing read gives "?" so that it cannot pass for a
  // stored empty text, which several tests expect.
  static std::string Text(const std::string& sql, const std::vector<dal::Value>& args = {}) {
    auto v = dal::AppDB().Run([&](dal::Conn& c) { return c.Scalar(sql, args); });
    return v.ok() ? dal::ToText(*v) : "?";
  }
  // The hash is compared before and after a request: an equal one shows that a refused change left
  // the password alone.
  static std::string HashOf(int64_t userId) {
    return Text("SELECT password FROM sys_user WHERE user_id = ?", {userId});
  }
  // The folder on disk behind addresses that start with /upFiles/avatar/. Tests map an address to
  // its file by cutting off that prefix.
  static fs::path AvatarDir() { return fs::path(config::AppConfig().Cvsoft.UpFilesPath) / "avatar"; }
  // The folders come first because an ofstream creates none. The stream is a temporary, so the
  // file is written and closed by the time this returns.
  static void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "png";
  }
  // Walks the menu tree depth first, parent before children, with a space after each title: 系统管理
  // holding 用户管理 gives "系统管理 用户管理 ", trailing space included. Each entry must have the key
  // "children", as the lookup is on a const value; anything but an array there ends the descent.
  static std::string Titles(const json& entries) {
    std::string out;
    if (!entries.is_array()) return out;
    for (const auto& e : entries) out += e["meta"]["title"].get<std::string>() + " " + Titles(e["children"]);
    return out;
  }
};

// Stored fields keep their columns' lengths; a body far past any form's size is refused
// before it is parsed.
TEST_F(UserControllerTest, OverLongFieldsAndOversizedBodiesAreRefused) {
  LoginAsAdmin();
  // Counted before the two refused creations, to show that neither of them left a row.
  int64_t before = Number("SELECT count(*) FROM sys_user");
  // One field at a time is wrong, by a single character (31 against 30), so each message can be
  // tied to its own check.
  json create = {{"userName", std::string(31, 'u')}, {"nickName", "长"}, {"password", "pw-long-1"}, {"status", "0"}};
  EXPECT_EQ(CallJson("POST", "/api/system/user", create.dump())["msg"], "用户账号的长度不能超过 30 个字符");
  create["userName"] = "long";
  create["nickName"] = std::string(31, 'n');
  EXPECT_EQ(CallJson("POST", "/api/system/user", create.dump())["msg"], "用户昵称的长度不能超过 30 个字符");
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user"), before);

  // Exactly 30 characters still pass. The row made here is also the one the update below works on.
  create["nickName"] = std::string(30, 'n');
  ASSERT_EQ(CallJson("POST", "/api/system/user", create.dump()), kOk);
  int64_t id = Number("SELECT user_id FROM sys_user WHERE user_name = 'long'");
  // A valid new nickname travels with an email one character too long. The old nickname must
  // survive, which shows that the update is refused as a whole.
  json update = {{"userId", id}, {"userName", "long"}, {"nickName", "短"}, {"email", std::string(51, 'e')}};
  EXPECT_EQ(CallJson("PUT", "/api/system/user", update.dump())["msg"], "邮箱的长度不能超过 50 个字符");
  EXPECT_EQ(Text("SELECT nick_name FROM sys_user WHERE user_id = ?", {id}), std::string(30, 'n'));

  // One record dumps to 99 bytes, so with commas and brackets the array comes to about ten million
  // bytes. The check is on the HTTP status and not on a code in the body.
  json many = json::array();
  for (int i = 0; i < 100000; ++i) many.push_back(create);
  EXPECT_EQ(Call("POST", "/api/system/user", many.dump()).status, 413);
}

// A new user's roles decide its menus, and a grant or a withdrawal counts from the next
// request on.
TEST_F(UserControllerTest, AUserSeesOnlyItsRolesMenusAndGrantsCountAtOnce) {
  int64_t users = MakeRole("用户查询员", {4, 401, 40101});
  int64_t roles = MakeRole("授权员", {402, 40201, 40206});
  // Not among the roles given at creation: this one is granted and withdrawn later, while the user
  // stays logged in.
  int64_t logs = MakeRole("日志员", {403, 40301});
  LoginAsAdmin();
  json create = {{"userName", "li"}, {"nickName", "小李"}, {"password", "pw-li-123"},
                 {"status", "0"},    {"sex", "1"},         {"roleIds", {users, roles}}};
  EXPECT_EQ(CallJson("POST", "/api/system/user", create.dump()), kOk);
  EXPECT_EQ(LastLogTitle(), "用户新增[li_小李]");
  EXPECT_EQ(CallJson("POST", "/api/system/user", create.dump()), Fails("新增用户 li 失败，该用户名已经存在！"));

  // From here on the new user is the caller. Its menu is the merged one of both roles, with the
  // shared parent listed once.
  ASSERT_EQ(LoginAs("li", "pw-li-123")["code"], 200);
  EXPECT_EQ(Titles(CallJson("GET", "/api/getRouters")["data"]), "系统管理 用户管理 角色管理 我的消息 ");
  EXPECT_EQ(CallJson("GET", "/api/system/user/list")["code"], 200);
  const json refused = json::parse(R"({"code":601,"msg":"权限不足"})");
  EXPECT_EQ(CallJson("GET", "/api/system/logininfor/list"), refused);

  int64_t li = Number("SELECT user_id FROM sys_user WHERE user_name = 'li'");
  // The user changes its own grants, which its second role permits. No login lies between the
  // grant and the next request, so rights fixed at login time would fail here.
  std::string grant = "roleId=" + std::to_string(logs) + "&userIds=" + std::to_string(li);
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/selectAll?" + grant), kOk);
  EXPECT_EQ(CallJson("GET", "/api/system/logininfor/list")["code"], 200);
  EXPECT_EQ(Titles(CallJson("GET", "/api/getRouters")["data"]), "系统管理 用户管理 角色管理 登录日志 我的消息 ");
  EXPECT_EQ(CallJson("PUT", "/api/system/role/authUser/cancelAll?" + grant), kOk);
  EXPECT_EQ(CallJson("GET", "/api/system/logininfor/list"), refused);
}

TEST_F(UserControllerTest, DetailOffersRoleOneOnlyToUserOne) {
  int64_t on = MakeRole("在用", {});
  // The third argument stores the role as disabled.
  int64_t off = MakeRole("停用", {}, "1");
  int64_t li = MakeUser("li", {on, off});
  LoginAsAdmin();
  // Without an id the reply serves an empty form: the roles to choose from, but no user and no
  // held roles. Both made roles are listed, the disabled one too, while role 1 is held back.
  auto blank = CallJson("GET", "/api/system/user/");
  EXPECT_FALSE(blank.contains("data"));
  EXPECT_FALSE(blank.contains("roleIds"));
  ASSERT_EQ(blank["roles"].size(), 2u);
  EXPECT_EQ(blank["roles"][0]["roleName"], "在用");

  auto admin = CallJson("GET", "/api/system/user/1");
  EXPECT_EQ(admin["data"]["admin"], true);
  // The two roles made above and role 1, which is listed for user 1 alone.
  EXPECT_EQ(admin["roles"].size(), 3u);
  EXPECT_FALSE(admin["data"].contains("password"));

  auto other = CallJson("GET", "/api/system/user/" + std::to_string(li));
  EXPECT_EQ(other["data"]["admin"], false);
  EXPECT_EQ(other["roleIds"], json::array({on}));  // the disabled role is not offered as held
  EXPECT_EQ(other["roles"].size(), 2u);
  // An unknown id is answered with a blank user whose id is 0, not with an error.
  EXPECT_EQ(CallJson("GET", "/api/system/user/777")["data"]["userId"], 0);

  auto auth = CallJson("GET", "/api/system/user/authRole/" + std::to_string(li));
  EXPECT_EQ(auth["user"]["userName"], "li");
  ASSERT_EQ(auth["roles"].size(), 2u);
  // Both roles are assigned to this user, yet the disabled one is not flagged as held.
  EXPECT_EQ(auth["roles"][0]["flag"], true);
  EXPECT_EQ(auth["roles"][1]["flag"], false);
  auto authAdmin = CallJson("GET", "/api/system/user/authRole/1");
  EXPECT_EQ(authAdmin["roles"].size(), 3u);
  EXPECT_EQ(authAdmin["roles"][0]["flag"], false);
  EXPECT_FALSE(CallJson("GET", "/api/system/user/authRole/x").contains("user"));
}

TEST_F(UserControllerTest, UpdateRewritesAnExistingUserOnly) {
  int64_t a = MakeRole("甲", {});
  int64_t li = MakeUser("li", {a});
  MakeUser("wang", {});
  LoginAsAdmin();
  // The nickname is left out on purpose: it is stored as an empty text, hence "li_" in the log
  // title and nothing before the first bar below. A missing roleIds is treated differently and
  // keeps the grants.
  json update = {{"userId", li}, {"userName", "li"}, {"status", "0"}, {"email", "li@example.com"}};
  EXPECT_EQ(CallJson("PUT", "/api/system/user", update.dump()), kOk);
  EXPECT_EQ(LastLogTitle(), "用户修改[li_]");
  EXPECT_EQ(Text("SELECT nick_name || '|' || email || '|' || update_by FROM sys_user WHERE user_id = ?", {li}),
            "|li@example.com|admin");
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user_role WHERE user_id = ?", {li}), 1);  // no roleIds: kept
  // An empty list is not the same as a missing one: it withdraws every role of the user.
  update["roleIds"] = json::array();
  EXPECT_EQ(CallJson("PUT", "/api/system/user", update.dump()), kOk);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user_role WHERE user_id = ?", {li}), 0);

  update["userName"] = "wang";
  EXPECT_EQ(CallJson("PUT", "/api/system/user", update.dump()), Fails("修改用户 wang 失败，该用户名已经存在！"));
  // Carries a role so that a grant written before the user is looked up would leave a row for
  // 9999.
  json unknown = {{"userId", 9999}, {"userName", "x"}, {"status", "0"}, {"roleIds", {a}}};
  EXPECT_EQ(CallJson("PUT", "/api/system/user", unknown.dump()), Fails("用户不存在"));
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user_role WHERE user_id = 9999"), 0);

  // Sent by user 1 itself, so the refusal does not depend on who asks.
  json admin = {{"userId", 1}, {"userName", "admin"}, {"nickName", "管理员"}, {"status", "1"}};
  EXPECT_EQ(CallJson("PUT", "/api/system/user", admin.dump()), Fails("超级管理员账号不能停用！"));
  EXPECT_EQ(Text("SELECT status FROM sys_user WHERE user_id = 1"), "0");
}

TEST_F(UserControllerTest, AvatarsAreRenamedAndRemovedInsideTheAvatarFolderOnly) {
  LoginAsAdmin();
  Touch(AvatarDir() / "a.png");
  json create = {{"userName", "li"}, {"nickName", "李"}, {"password", "x"}, {"avatar", "/upFiles/avatar/a.png"}};
  EXPECT_EQ(CallJson("POST", "/api/system/user", create.dump()), kOk);
  int64_t li = Number("SELECT user_id FROM sys_user WHERE user_name = 'li'");
  // The file takes the user's name as a prefix, a.png becoming li_a.png, and the row and the disk
  // must agree on it.
  EXPECT_EQ(Text("SELECT avatar FROM sys_user WHERE user_id = ?", {li}), "/upFiles/avatar/li_a.png");
  EXPECT_TRUE(fs::exists(AvatarDir() / "li_a.png"));

  // Names that would leave the folder are stored as text and touch no file.
  Touch(dir_.path() / "secret.png");
  // The path climbs two levels out of the avatar folder, to where the file above was put.
  json update = {{"userId", li}, {"userName", "li"}, {"status", "0"}, {"avatar", "/upFiles/avatar/../../secret.png"}};
  EXPECT_EQ(CallJson("PUT", "/api/system/user", update.dump()), kOk);
  EXPECT_TRUE(fs::exists(dir_.path() / "secret.png"));
  // Here the user name is the way out: used as a prefix it would move the file out of the folder.
  // The file keeps its place and the address is stored unchanged.
  json sneaky = {{"userName", "../x"}, {"nickName", "x"}, {"password", "x"}, {"avatar", "/upFiles/avatar/li_a.png"}};
  EXPECT_EQ(CallJson("POST", "/api/system/user", sneaky.dump()), kOk);
  EXPECT_TRUE(fs::exists(AvatarDir() / "li_a.png"));
  EXPECT_EQ(Text("SELECT avatar FROM sys_user WHERE user_name = '../x'"), "/upFiles/avatar/li_a.png");

  // The update above left the climbing path in this row, so the real file is set again to give the
  // deletion something to remove.
  Exec("UPDATE sys_user SET avatar = '/upFiles/avatar/li_a.png' WHERE user_id = ?", {li});
  int64_t other = MakeUser("wang", {});
  Exec("UPDATE sys_user SET avatar = '/upFiles/avatar/../../secret.png' WHERE user_id = ?", {other});
  // One request deletes both users; the file inside the folder goes with its user, the one outside
  // stays.
  EXPECT_EQ(CallJson("DELETE", "/api/system/user/" + std::to_string(li) + "," + std::to_string(other)), kOk);
  EXPECT_EQ(LastLogTitle(), "删除用户[li, wang]");
  EXPECT_FALSE(fs::exists(AvatarDir() / "li_a.png"));
  EXPECT_TRUE(fs::exists(dir_.path() / "secret.png"));

  int64_t zhao = MakeUser("zhao", {});
  Exec("UPDATE sys_user SET avatar = 'x' WHERE user_id = ?", {zhao});
  EXPECT_EQ(CallJson("PUT", "/api/system/user/deleteUserAvatar", R"({"userId":0})")["code"], 500);
  EXPECT_EQ(CallJson("PUT", "/api/system/user/deleteUserAvatar", json({{"userId", zhao}}).dump()), kOk);
  EXPECT_EQ(Text("SELECT avatar FROM sys_user WHERE user_id = ?", {zhao}), "");
}

TEST_F(UserControllerTest, RemoveRefusals) {
  // The right to delete users is granted, so the replies below come from the rules on whom to
  // delete and not from a missing permission.
  int64_t li = MakeUser("li", {MakeRole("删用户", {40104})});
  ASSERT_EQ(LoginAs("li", "secret12")["code"], 200);
  // One forbidden or unreadable id refuses the whole list, wherever it stands. The final count of
  // two, user 1 and this user, shows that no deletion went through.
  EXPECT_EQ(CallJson("DELETE", "/api/system/user/5,1"), Fails("超级管理员无法删除！"));
  EXPECT_EQ(CallJson("DELETE", "/api/system/user/" + std::to_string(li)), Fails("当前登陆用户无法删除！"));
  EXPECT_EQ(CallJson("DELETE", "/api/system/user/2,y"), Fails("y转换失败：无效的整数格式"));
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user"), 2);
}

// Every place that sets a password refuses one over 72 bytes and never stores an empty hash.
TEST_F(UserControllerTest, PasswordsOverSeventyTwoBytesAreRefusedEverywhere) {
  int64_t li = MakeUser("li", {});
  LoginAsAdmin();
  // One byte over the limit; the letters are ASCII, so bytes and characters count the same.
  const std::string tooLong(73, 'p');
  const json refused = Fails("密码长度不能超过72个字节");
  std::string before = HashOf(li);
  std::string id = std::to_string(li);
  EXPECT_EQ(CallJson("POST", "/api/system/user", json({{"userName", "zhao"}, {"password", tooLong}}).dump()), refused);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user WHERE user_name = 'zhao'"), 0);
  EXPECT_EQ(CallJson("PUT", "/api/system/user/resetPwd", json({{"userId", li}, {"password", tooLong}}).dump()),
            refused);
  EXPECT_EQ(CallJson("PUT", "/api/system/user/editUserPwdById",
                     json({{"userId", li}, {"oldPassword", "secret12"}, {"newPassword", tooLong}}).dump()),
            refused);
  EXPECT_EQ(CallJson("PUT", "/api/system/user/resetPwdBatchByIds", json({{"ids", {li}}, {"password", tooLong}}).dump()),
            refused);
  EXPECT_EQ(HashOf(li), before);
  // The profile endpoint changes the caller's own password, so the user has to log in first. That
  // the old password still works also confirms the refusals above.
  ASSERT_EQ(LoginAs("li", "secret12")["code"], 200);
  EXPECT_EQ(CallJson("PUT", "/api/system/user/profile/updatePwd",
                     json({{"oldPassword", "secret12"}, {"newPassword", tooLong}}).dump()),
            refused);
  EXPECT_EQ(HashOf(li), before);
  // Exactly 72 bytes are accepted, and the login at the end proves that the full text was stored
  // as the password.
  EXPECT_EQ(CallJson("PUT", "/api/system/user/profile/updatePwd",
                     json({{"oldPassword", "secret12"}, {"newPassword", std::string(72, 'p')}}).dump()),
            kOk);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user WHERE password = '' OR password IS NULL"), 0);
  EXPECT_EQ(LoginAs("li", std::string(72, 'p'))["code"], 200);
}

TEST_F(UserControllerTest, PasswordResets) {
  int64_t li = MakeUser("li", {});
  int64_t wang = MakeUser("wang", {});
  LoginAsAdmin();
  EXPECT_EQ(CallJson("PUT", "/api/system/user/resetPwd", R"({"userId":999,"password":"n"})"), Fails("用户不存在"));
  // A reset that forgets the password leaves every account as it was.
  const std::string unchanged = HashOf(li);
  EXPECT_EQ(CallJson("PUT", "/api/system/user/resetPwdBatchByIds", json({{"ids", {li, wang}}}).dump()),
            Fails("密码不能为空"));
  EXPECT_EQ(HashOf(li), unchanged);
  EXPECT_EQ(CallJson("PUT", "/api/system/user/resetPwd", json({{"userId", li}, {"password", "new-li"}}).dump()), kOk);
  EXPECT_EQ(LastLogTitle(), "重置用户[li_li昵称]的密码");
  EXPECT_EQ(CallJson("PUT", "/api/system/user/editUserPwdById",
                     json({{"userId", li}, {"oldPassword", "wrong"}, {"newPassword", "n2"}}).dump()),
            Fails("旧密码输入错误"));
  // The old password given here is the one set by the reset above, so success also shows that the
  // reset took effect.
  EXPECT_EQ(CallJson("PUT", "/api/system/user/editUserPwdById",
                     json({{"userId", li}, {"oldPassword", "new-li"}, {"newPassword", "n2"}}).dump()),
            kOk);
  EXPECT_EQ(LastLogTitle(), "修改用户[li_li昵称]的密码");

  std::string liHash = HashOf(li), wangHash = HashOf(wang);
  // The valid id comes before the unknown one, so a hash already rewritten when the second id
  // fails would show up in the comparison.
  EXPECT_EQ(
      CallJson("PUT", "/api/system/user/resetPwdBatchByIds", json({{"ids", {li, 999}}, {"password", "b"}}).dump()),
      Fails("用户不存在"));
  EXPECT_EQ(HashOf(li), liHash);  // rolled back
  // The ids are given in the reverse of their creation order, and the log title names the users in
  // the order of the request.
  EXPECT_EQ(
      CallJson("PUT", "/api/system/user/resetPwdBatchByIds", json({{"ids", {wang, li}}, {"password", "b"}}).dump()),
      kOk);
  EXPECT_EQ(LastLogTitle(), "批量重置用户账号[wang, li]的密码");
  EXPECT_NE(HashOf(wang), wangHash);
  // An empty list is no error: it succeeds, changes nobody and is still logged, with empty
  // brackets.
  EXPECT_EQ(CallJson("PUT", "/api/system/user/resetPwdBatchByIds", R"({"ids":[],"password":"b"})"), kOk);
  EXPECT_EQ(LastLogTitle(), "批量重置用户账号[]的密码");
  // User 1 may reset its own password. The new one is used as the correct old password further
  // down, so that refusal cannot be blamed on a wrong password.
  EXPECT_EQ(CallJson("PUT", "/api/system/user/resetPwd", R"({"userId":1,"password":"admin456"})"), kOk);

  // Only user 1 sets user 1's password.
  int64_t operatorId = MakeUser("zhao", {MakeRole("重置员", {40107})});
  ASSERT_EQ(LoginAs("zhao", "secret12")["code"], 200);
  const json own = Fails("只有超级管理员本人可以重置超级管理员的密码！");
  std::string adminHash = HashOf(1);
  EXPECT_EQ(CallJson("PUT", "/api/system/user/resetPwd", R"({"userId":1,"password":"x"})"), own);
  EXPECT_EQ(
      CallJson("PUT", "/api/system/user/editUserPwdById", R"({"userId":1,"oldPassword":"admin456","newPassword":"x"})"),
      own);
  // The caller's own id comes first and would be allowed alone; user 1 in the list refuses the
  // whole batch.
  EXPECT_EQ(CallJson("PUT", "/api/system/user/resetPwdBatchByIds",
                     json({{"ids", {operatorId, 1}}, {"password", "x"}}).dump()),
            own);
  EXPECT_EQ(HashOf(1), adminHash);
}

TEST_F(UserControllerTest, OnlyUserOneHandsOutTheAdministratorRole) {
  int64_t li = MakeUser("li", {});
  // These grants let the caller through to each endpoint used below, so the refusals come from the
  // rule on role 1. It is tried by all three ways in: assigning, updating and creating.
  int64_t zhao = MakeUser("zhao", {MakeRole("授权员", {40101, 40102, 40103, 40108})});
  ASSERT_EQ(LoginAs("zhao", "secret12")["code"], 200);
  const json refused = Fails("只有超级管理员可以分配超级管理员角色");
  EXPECT_EQ(CallJson("PUT", "/api/system/user/authRole?userId=" + std::to_string(zhao) + "&roleIds=1"), refused);
  EXPECT_EQ(CallJson("PUT", "/api/system/user", json({{"userId", li}, {"userName", "li"}, {"roleIds", {1}}}).dump()),
            refused);
  EXPECT_EQ(
      CallJson("POST", "/api/system/user",
               json({{"userName", "wang"}, {"nickName", "王"}, {"password", "secret12"}, {"roleIds", {1}}}).dump()),
      refused);
  // User 1's own grant is left out of the count, as it may exist.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user_role WHERE role_id = 1 AND user_id <> 1"), 0);

  // An update that leaves the status out keeps it: an empty one would lock the user out.
  ASSERT_EQ(CallJson("PUT", "/api/system/user",
                     json({{"userId", li}, {"userName", "li"}, {"nickName", "李"}}).dump())["code"],
            200);
  EXPECT_EQ(Text("SELECT status FROM sys_user WHERE user_id = ?", {li}), "0");
}

TEST_F(UserControllerTest, StatusChangesSpareUserOneAndTheOperator) {
  int64_t li = MakeUser("li", {});
  int64_t zhao = MakeUser("zhao", {MakeRole("编辑员", {40103})});
  ASSERT_EQ(LoginAs("zhao", "secret12")["code"], 200);
  // An empty title stands for a request that must leave no log entry. The order matters for the
  // first user: its last case stores "2", which is checked after the loop.
  struct Case {
    int64_t userId;
    std::string status;
    json reply;
    std::string title;
  } cases[] = {
      {li, "1", kOk, "设置用户[li_li昵称]的账号状态为：停用"},
      {li, "0", kOk, "设置用户[li_li昵称]的账号状态为：启用"},
      {li, "2", kOk, "设置用户[li_li昵称]的账号状态为：未知状态(2)"},
      {999, "1", Fails("用户不存在"), ""},
      {1, "1", Fails("只有超级管理员本人可以修改超级管理员的账号！"), ""},
      {1, "0", Fails("只有超级管理员本人可以修改超级管理员的账号！"), ""},
      {zhao, "1", Fails("不能停用当前登录的账号！"), ""},
  };
  for (const auto& c : cases) {
    // Emptied before each case, so that a refused request cannot be credited with the title of the
    // case before it.
    Exec("DELETE FROM sys_oper_log");
    EXPECT_EQ(
        CallJson("PUT", "/api/system/user/changeStatus", json({{"userId", c.userId}, {"status", c.status}}).dump()),
        c.reply)
        << c.userId << c.status;
    EXPECT_EQ(LastLogTitle(), c.title);
  }
  EXPECT_EQ(Text("SELECT status FROM sys_user WHERE user_id = ?", {li}), "2");
  // Joins the statuses of user 1 and the caller: "0,0" means that neither was disabled by the
  // refused cases.
  EXPECT_EQ(Text("SELECT group_concat(status) FROM sys_user WHERE user_id IN (1, ?)", {zhao}), "0,0");
  // The full update could set the same column, so it must hold to the same rule as changeStatus.
  json self = {{"userId", zhao}, {"userName", "zhao"}, {"status", "1"}};
  EXPECT_EQ(CallJson("PUT", "/api/system/user", self.dump()), Fails("不能停用当前登录的账号！"));

  // Not even user 1 disables user 1.
  LoginAsAdmin();
  // User 1 passes the rule that stopped the other caller and meets a second one, hence the
  // different message.
  EXPECT_EQ(CallJson("PUT", "/api/system/user/changeStatus", json({{"userId", 1}, {"status", "1"}}).dump()),
            Fails("超级管理员账号不能停用！"));
}

// A database that fails a read answers code 500 with its text: it is no missing or disabled user.
TEST_F(UserControllerTest, AFailingReadIsNoMissingUser) {
  LoginAsAdmin();
  Exec("ALTER TABLE sys_user RENAME TO sys_user_away");
  auto reply = CallJson("GET", "/api/system/user/1");
  // The table is put back before the checks, which need only the saved reply. The table's name in
  // the message shows that the database's own error text reached the client.
  Exec("ALTER TABLE sys_user_away RENAME TO sys_user");
  EXPECT_EQ(reply["code"], 500);
  EXPECT_NE(reply["msg"].get<std::string>().find("sys_user"), std::string::npos) << reply;
}

TEST_F(UserControllerTest, RoleGrantsOfAUser) {
  int64_t a = MakeRole("甲", {}), b = MakeRole("乙", {});
  int64_t li = MakeUser("li", {a});
  LoginAsAdmin();
  std::string target = "/api/system/user/authRole?userId=" + std::to_string(li);
  // The first id is valid and the second is no number; the old role must still be in place, so
  // nothing of the list was applied.
  EXPECT_EQ(CallJson("PUT", target + "&roleIds=" + std::to_string(b) + ",z")["code"], 500);
  EXPECT_EQ(Number("SELECT role_id FROM sys_user_role WHERE user_id = ?", {li}), a);
  EXPECT_EQ(CallJson("PUT", target + "&roleIds=" + std::to_string(b)), kOk);
  EXPECT_EQ(LastLogTitle(), "给用户[li_li昵称]分配角色");
  EXPECT_EQ(Number("SELECT role_id FROM sys_user_role WHERE user_id = ?", {li}), b);
  // An empty value is accepted and withdraws all roles of the user.
  EXPECT_EQ(CallJson("PUT", target + "&roleIds="), kOk);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_user_role WHERE user_id = ?", {li}), 0);
  EXPECT_EQ(CallJson("PUT", "/api/system/user/authRole?userId=999&roleIds=1"), Fails("用户不存在"));
}

TEST_F(UserControllerTest, TheOwnProfile) {
  int64_t li = MakeUser("li", {MakeRole("甲", {}), MakeRole("乙", {})});
  ASSERT_EQ(LoginAs("li", "secret12")["code"], 200);
  auto profile = CallJson("GET", "/api/system/user/profile");
  EXPECT_EQ(profile["data"]["userName"], "li");
  EXPECT_EQ(profile["roleGroup"], "甲,乙");
  EXPECT_EQ(CallJson("PUT", "/api/system/user/profile", R"({"nickName":"小李","sex":"1"})"), kOk);
  // ifnull is needed because joining with NULL in SQL makes the whole text NULL. The result
  // "小李||1|" reads: new nickname, empty email, sex 1, and no update_by, which this endpoint does
  // not fill in.
  EXPECT_EQ(Text("SELECT nick_name || '|' || email || '|' || sex || '|' || ifnull(update_by, '') FROM sys_user "
                 "WHERE user_id = ?",
                 {li}),
            "小李||1|");
  EXPECT_EQ(CallJson("PUT", "/api/system/user/profile/updatePwd", R"({"oldPassword":"bad","newPassword":"n"})"),
            Fails("旧密码输入错误"));
  // Without roles the group is an empty text; a missing key would read as null and fail the
  // comparison.
  Exec("DELETE FROM sys_user_role");
  EXPECT_EQ(CallJson("GET", "/api/system/user/profile")["roleGroup"], "");
}

TEST_F(UserControllerTest, ListFiltersAndSelections) {
  for (const char* name : {"u3", "u4", "u5"}) MakeUser(name, {});
  Exec("UPDATE sys_user SET status = '1' WHERE user_name = 'u4'");
  LoginAsAdmin();
  // With user 1 there are four users, so the second page of two starts at the third, u4.
  auto page = CallJson("GET", "/api/system/user/list?pageNum=2&pageSize=2");
  EXPECT_EQ(page["total"], 4);
  ASSERT_EQ(page["rows"].size(), 2u);
  EXPECT_EQ(page["rows"][0]["userName"], "u4");
  EXPECT_FALSE(page["rows"][0].contains("password"));
  EXPECT_EQ(CallJson("GET", "/api/system/user/list?status=1")["total"], 1);
  EXPECT_EQ(CallJson("GET", "/api/system/user/list?userName=u&loginDateBegin=2020-01-01")["total"], 3);
  // The list decodes to "2, x, 4": spaces are tolerated and x is skipped. Both chosen rows come
  // back in spite of pageSize=1, and the total stays 0.
  auto chosen = CallJson("GET", "/api/system/user/list?pageSize=1&selections=2,%20x,%204");
  EXPECT_EQ(chosen["total"], 0);
  EXPECT_EQ(chosen["rows"].size(), 2u);
}

}  // namespace
}  // namespace cv::controller::system

namespace cv::controller::system {
namespace {

// Inherits the fixture for its readers of the database and the avatar folder.
class UserAvatarTest : public UserControllerTest {
 protected:
  // Builds a form with one file part. The boundary XyZ has to match the one in the request's
  // content type header, and the empty line ends the part's headers. An empty type leaves out the
  // part's Content-Type line altogether.
  http::Response UploadAvatar(const std::string& target, const std::string& name, const std::string& type) {
    std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"avatarfile\"; filename=\"" + name + "\"\r\n" +
                       (type.empty() ? "" : "Content-Type: " + type + "\r\n") + "\r\nIMG\r\n--XyZ--\r\n";
    return Call("POST", target, body, {http::testing::kMultipartType});
  }
};

TEST_F(UserAvatarTest, UploadsForTheFormAndForTheOwnProfile) {
  int64_t li = MakeUser("li", {});
  ASSERT_EQ(LoginAs("li", "secret12")["code"], 200);
  EXPECT_EQ(json::parse(UploadAvatar("/api/system/user/userAvatar", "a.gif", "image/gif").body),
            Fails("文件格式不合法"));
  // The declared type is an image this time, so the missing suffix is what gets refused.
  EXPECT_EQ(json::parse(UploadAvatar("/api/system/user/userAvatar", "noext", "image/png").body), Fails("文件缺少后缀"));
  // A part that declares no type is accepted when its name ends in .png.
  auto form = json::parse(UploadAvatar("/api/system/user/userAvatar", "a.png", "").body);
  ASSERT_EQ(form["code"], 200) << form;
  std::string url = form["imgUrl"];
  EXPECT_EQ(url.rfind("/upFiles/avatar/", 0), 0u);
  // 16 is the length of "/upFiles/avatar/", so the rest is the file's name in the folder.
  EXPECT_TRUE(fs::exists(AvatarDir() / url.substr(16)));
  // The form's upload stores the file and returns its address, but leaves the caller's row alone.
  EXPECT_EQ(Text("SELECT avatar FROM sys_user WHERE user_id = ?", {li}), "");

  // The profile upload goes further: it puts the user's name before the file name and writes the
  // address to the caller's row.
  auto own = json::parse(UploadAvatar("/api/system/user/profile/avatar", "b.png", "image/png").body);
  ASSERT_EQ(own["code"], 200) << own;
  std::string mine = own["imgUrl"];
  EXPECT_EQ(mine.rfind("/upFiles/avatar/li_", 0), 0u) << mine;
  EXPECT_EQ(Text("SELECT avatar FROM sys_user WHERE user_id = ?", {li}), mine);
  EXPECT_TRUE(fs::exists(AvatarDir() / mine.substr(16)));
  // A request without a file is answered with an error code.
  EXPECT_EQ(json::parse(Call("POST", "/api/system/user/profile/avatar").body)["code"], 500);
}

}  // namespace
}  // namespace cv::controller::system
