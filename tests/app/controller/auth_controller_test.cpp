/*
 * Exercises login, logout, user info and navigation through the HTTP routes, on the database the
 * ApiTest fixture provides. The role cases create roles and users, log in with LoginAs and compare
 * what CallJson answers; others look into the tables or at token::GetSession() directly. token_ is
 * the shared state: CallJson sends the token it holds, so a login decides as whom the later calls
 * run. The last test needs no fixture and feeds strings straight to parseUserAgent.
 */
#include "app/controller/auth_controller.h"

#include <regex>

#include "app/api_fixture.h"

namespace cv::controller {
namespace {

using AuthControllerTest = testing::ApiTest;
using nlohmann::json;

TEST_F(AuthControllerTest, LoginAnswersANewTokenEachTimeAndOnlyTheLatestCounts) {
  auto first = LoginAs("admin", "admin123");
  EXPECT_EQ(first["code"], 200);
  EXPECT_EQ(first["msg"], "成功");
  std::string firstToken = first["token"];
  EXPECT_TRUE(std::regex_match(firstToken, std::regex("[0-9a-f]{64}"))) << firstToken;
  // The login must also stamp login_date on the user row, here for user 1, the administrator.
  EXPECT_EQ(Number("SELECT login_date IS NOT NULL FROM sys_user WHERE user_id = 1"), 1);

  std::string secondToken = LoginAs("admin", "admin123")["token"];
  EXPECT_NE(secondToken, firstToken);
  EXPECT_EQ(CallJson("GET", "/api/getInfo")["code"], 200);
  // Going back to the first token shows that the second login replaced it: the same call that just
  // answered 200 now answers 401.
  token_ = firstToken;
  EXPECT_EQ(CallJson("GET", "/api/getInfo"), json::parse(R"({"code":401,"msg":"未登录"})"));
}

TEST_F(AuthControllerTest, RefusedLoginsChangeNothing) {
  // Both users start with a working password, secret12, and are then spoiled by SQL, so the
  // refusals below come from the status and the stored hash alone.
  MakeUser("off", {});
  Exec("UPDATE sys_user SET status = '1' WHERE user_name = 'off'");
  MakeUser("broken", {});
  Exec("UPDATE sys_user SET password = 'not-a-hash' WHERE user_name = 'broken'");
  // The administrator logs in before the refused attempts so that there is a running session which
  // they could damage.
  LoginAsAdmin();
  std::string adminToken = token_;

  struct Case {
    std::string user, password;
    int code;
    std::string msg;
  } cases[] = {
      {"nobody", "admin123", 500, "用户不存在或被禁用"},
      {"", "admin123", 500, "用户不存在或被禁用"},
      {"off", "secret12", 500, "用户不存在或被禁用"},  // disabled reads as unknown
      {"admin", "wrong", 500, "密码错误"},
      {"Admin", "admin123", 500, "用户不存在或被禁用"},
      {"broken", "secret12", 500, "密码错误"},
  };
  // The whole reply is compared, so a refusal may carry nothing besides code and msg, in
  // particular no token. "Admin" counts as unknown because user names are case-sensitive, and an
  // unreadable hash reads as a wrong password.
  for (const auto& c : cases) {
    auto reply = LoginAs(c.user, c.password);
    EXPECT_EQ(reply, json({{"code", c.code}, {"msg", c.msg}})) << c.user;
  }
  // A truncated JSON body is built by hand because LoginAs takes only a user and a password. It
  // must answer 400 and mention JSON, not a login error.
  auto bad = engine_.Handle(
      http::testing::MakeRequest("POST", "/api/login", "{\"username\":", {{"Content-Type", "application/json"}}));
  auto badReply = json::parse(bad.body);
  EXPECT_EQ(badReply["code"], 400);
  EXPECT_NE(badReply["msg"].get<std::string>().find("JSON"), std::string::npos) << badReply;

  // The session is still the administrator's, with the same token: failed logins neither end nor
  // replace it.
  EXPECT_EQ(token::GetSession()->UserName, "admin");
  EXPECT_EQ(token::GetSession()->Token, adminToken);
}

TEST_F(AuthControllerTest, GetInfoForTheAdministratorAndForOthers) {
  LoginAsAdmin();
  auto admin = CallJson("GET", "/api/getInfo");
  EXPECT_EQ(admin["roles"], json::array({"admin"}));
  EXPECT_EQ(admin["permissions"], json::array({"*:*:*"}));
  EXPECT_EQ(admin["user"]["userName"], "admin");
  EXPECT_EQ(admin["user"]["admin"], true);
  EXPECT_FALSE(admin["user"].contains("password"));
  ASSERT_EQ(admin["user"]["roles"].size(), 1u);
  EXPECT_EQ(admin["user"]["roles"][0]["roleId"], 1);
  EXPECT_EQ(admin["user"]["roles"][0]["menuCheckStrictly"], true);

  // The third argument of MakeRole is the role's status; "1" disables it, and without it the role
  // is enabled.
  int64_t role = MakeRole("查询员", {401, 40101});
  int64_t off = MakeRole("停用", {}, "1");
  MakeUser("li", {role, off});
  ASSERT_EQ(LoginAs("li", "secret12")["code"], 200);
  auto li = CallJson("GET", "/api/getInfo");
  // Every user but the administrator is expected to read "common" here, whatever the roles are
  // called; the real names stand under user.roles.
  EXPECT_EQ(li["roles"], json::array({"common"}));
  EXPECT_EQ(li["user"]["admin"], false);
  ASSERT_EQ(li["user"]["roles"].size(), 1u);  // the enabled role only
  EXPECT_EQ(li["user"]["roles"][0]["roleName"], "查询员");
  // The permission comes from the menus linked to the enabled role, 401 and 40101.
  auto perms = li["permissions"];
  EXPECT_NE(std::find(perms.begin(), perms.end(), "system:user:list"), perms.end()) << perms;
}

// Every title of the router tree, depth first.
void Titles(const json& entries, std::vector<std::string>& out) {
  // An entry without children carries null rather than an empty array, which ends the recursion
  // here.
  if (!entries.is_array()) return;
  for (const auto& e : entries) {
    out.push_back(e["meta"]["title"]);
    Titles(e["children"], out);
  }
}

TEST_F(AuthControllerTest, RoutersOfTheAdministratorAreTheWholeNavigation) {
  LoginAsAdmin();
  auto reply = CallJson("GET", "/api/getRouters");
  ASSERT_EQ(reply["code"], 200);
  const auto& data = reply["data"];
  std::vector<std::string> top;
  for (const auto& e : data) top.push_back(e["meta"]["title"]);
  EXPECT_EQ(top, (std::vector<std::string>{"合同管理", "统计报表", "基础资料", "系统管理", "数据维护", "我的消息"}));

  std::vector<std::string> all;
  Titles(data, all);
  // One menu is left out of the tree on purpose. Comparing the number of titles with the M and C
  // rows of sys_menu then catches an entry that is lost or listed twice, without spelling out the
  // whole tree.
  EXPECT_EQ(std::find(all.begin(), all.end(), "菜单管理"), all.end());
  EXPECT_EQ(int64_t(all.size()), Number("SELECT count(*) FROM sys_menu WHERE menu_type IN ('M', 'C')"));

  const auto& system = data[3];
  EXPECT_EQ(system["path"], "/system");
  EXPECT_EQ(system["component"], "Layout");
  EXPECT_EQ(system["alwaysShow"], true);
  EXPECT_EQ(system["redirect"], "noRedirect");
  const auto& user = system["children"][0];
  // The comparison covers the complete object, so an added, missing or differently typed field
  // fails it; the order of the keys does not matter.
  EXPECT_EQ(user, json::parse(R"({"name":"User","path":"user","redirect":"","component":"system/user/index",
      "hidden":false,"alwaysShow":false,"meta":{"title":"用户管理","icon":"user","link":"","noCache":false},
      "children":null,"query":""})"));
  EXPECT_EQ(data[5]["hidden"], true);  // "我的消息" is linked to every role but not shown
}

TEST_F(AuthControllerTest, RoutersOfAnotherUserComeFromItsEnabledRoles) {
  int64_t on = MakeRole("用户管理员", {4, 401, 40101});
  // Menus 1 and 101 hang only on the disabled role, so any title from them in the reply would show
  // that a disabled role still counts.
  int64_t off = MakeRole("停用", {1, 101}, "1");
  MakeUser("li", {on, off});
  ASSERT_EQ(LoginAs("li", "secret12")["code"], 200);
  auto data = CallJson("GET", "/api/getRouters")["data"];
  std::vector<std::string> titles;
  Titles(data, titles);
  // The login linked "我的消息" to both roles; only the enabled one shows it.
  EXPECT_EQ(titles, (std::vector<std::string>{"系统管理", "用户管理", "我的消息"}));
}

TEST_F(AuthControllerTest, LoginLinksMyMessagesToEveryRoleOfTheUser) {
  int64_t a = MakeRole("甲", {});
  // Role b is disabled, yet the login must link menu 6 to it as well, so that the entry is there
  // once the role is enabled.
  int64_t b = MakeRole("乙", {}, "1");
  MakeUser("li", {a, b});
  ASSERT_EQ(LoginAs("li", "secret12")["code"], 200);
  // Expecting exactly 1 catches a missing link as well as one written twice.
  for (int64_t role : {a, b})
    EXPECT_EQ(Number("SELECT count(*) FROM sys_role_menu WHERE role_id = ? AND menu_id = 6", {role}), 1) << role;
}

TEST_F(AuthControllerTest, LogoutEndsTheLogin) {
  LoginAsAdmin();
  EXPECT_EQ(CallJson("POST", "/api/logout"), json::parse(R"({"code":200,"msg":"成功"})"));
  EXPECT_FALSE(token::GetSession());
  EXPECT_EQ(CallJson("GET", "/api/getInfo")["code"], 401);
  // A second logout finds no login any more and is refused like any other call without one.
  EXPECT_EQ(CallJson("POST", "/api/logout")["code"], 401);
}

TEST_F(AuthControllerTest, LoginRecordsSystemAndBrowserFromTheUserAgent) {
  // This string names Chrome and Safari as well as Edg, so Edge has to be tested before both.
  const char* edge =
      "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
      "Chrome/120.0.0.0 Safari/537.36 Edg/120.0.0.0";
  ASSERT_EQ(LoginAs("admin", "admin123", {{"User-Agent", edge}})["code"], 200);
  EXPECT_EQ(token::GetSession()->Os, "Windows");
  EXPECT_EQ(token::GetSession()->Browser, "Edge");
  EXPECT_EQ(token::GetSession()->Ipaddr, "127.0.0.1");
  // Without a User-Agent header both names fall back to "未知", and the values of the earlier login
  // do not linger.
  ASSERT_EQ(LoginAs("admin", "admin123")["code"], 200);
  EXPECT_EQ(token::GetSession()->Os, "未知");
  EXPECT_EQ(token::GetSession()->Browser, "未知");
}

// Many agents match several rules, so the order decides. An iPhone string contains "Mac OS" and
// reads as that, while the iPad string lacks it and reads as iOS; Android wins over the "Linux"
// beside it, and an OPR browser that also says Chrome reads as Chrome. Matching is case-sensitive:
// "windows chrome/1" matches nothing.
TEST(ParseUserAgentTest, FirstRuleWins) {
  struct Case {
    const char* ua;
    const char* os;
    const char* browser;
  } cases[] = {
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15 Version/17.0 Safari/605.1.15", "Mac OS",
       "Safari"},
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) Version/17.0 Mobile Safari/604.1", "Mac OS", "Safari"},
      {"Mozilla/5.0 (X11; Linux x86_64; rv:120.0) Gecko/20100101 Firefox/120.0", "Linux", "Firefox"},
      {"Mozilla/5.0 (Linux; Android 14) Chrome/120.0 Mobile Safari/537.36", "Android", "Chrome"},
      {"Mozilla/5.0 (Windows NT 10.0) Chrome/120.0 Safari/537.36 OPR/105.0", "Windows", "Chrome"},
      {"Opera/9.80 (iPad; U; CPU OS 5_0)", "iOS", "Opera"},
      {"", "未知", "未知"},
      {"windows chrome/1", "未知", "未知"},
  };
  for (const auto& c : cases) {
    auto names = parseUserAgent(c.ua);
    EXPECT_EQ(names.os, c.os) << c.ua;
    EXPECT_EQ(names.browser, c.browser) << c.ua;
  }
}

}  // namespace
}  // namespace cv::controller
