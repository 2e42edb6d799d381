/*
 * Sends requests through the application's routes with different tokens and user states, and
 * checks who gets past the login check. A missing or malformed token is answered with code 401 and
 * a disabled or deleted user with 601, both in the JSON body. The tests share the fixture's
 * token_, which a login fills and which they clear or replace to control what a request carries.
 */
#include "app/middleware/auth.h"

#include "app/api_fixture.h"
#include "app/service/system/user_service.h"

namespace cv::middleware {
namespace {

using AuthMiddlewareTest = testing::ApiTest;
using nlohmann::json;

const json kNotLoggedIn = json::parse(R"({"code":401,"msg":"未登录"})");

TEST_F(AuthMiddlewareTest, OnlyTheCurrentTokenPasses) {
  EXPECT_EQ(CallJson("GET", "/api/getInfo"), kNotLoggedIn);  // nobody logged in
  LoginAsAdmin();
  std::string current = token_;
  // Emptied so that the header under test is the only token a request carries.
  token_.clear();
  // The scheme must be exactly "Bearer" with one space, in this case, and the token must match to
  // its end: the last entry is cut to 63 characters.
  const std::vector<std::string> refused{"",
                                         "Bearer",
                                         "Bearer ",
                                         "bearer " + current,
                                         "Bearer  " + current,
                                         "Basic " + current,
                                         current,
                                         "Bearer " + current + " ",
                                         "Bearer " + current.substr(0, 63)};
  for (const auto& header : refused) {
    std::vector<http::Header> headers;
    // The empty entry stands for a request with no Authorization header at all.
    if (!header.empty()) headers.push_back({"Authorization", header});
    EXPECT_EQ(CallJson("GET", "/api/getRouters", "", headers), kNotLoggedIn) << "[" << header << "]";
  }
  // The same token still works after the refusals, so they came from the form of the header and
  // did not end the session.
  EXPECT_EQ(CallJson("GET", "/api/getRouters", "", {{"Authorization", "Bearer " + current}})["code"], 200);
}

TEST_F(AuthMiddlewareTest, ADisabledLoginIsRefusedEverywhereButTheLogin) {
  MakeUser("li", {});
  auto user = service::system::NewUserService().GetUserByUsername("li");
  // Changed on the loaded user only and handed straight to SetLogin, which yields a session for a
  // disabled user without going through the login route.
  user.Status = "1";
  token_ = *token::SetLogin(user);
  const json disabled = json::parse(R"({"code":601,"msg":"用户被禁用"})");
  for (auto [method, target] : {std::pair{"GET", "/api/getInfo"},
                                {"GET", "/api/getRouters"},
                                {"POST", "/api/logout"},
                                {"GET", "/api/system/menu/list"},
                                {"GET", "/api/system/menu/treeselect"}})
    EXPECT_EQ(CallJson(method, target), disabled) << target;
  EXPECT_TRUE(token::GetSession());  // the logout never ran
  EXPECT_EQ(LoginAs("admin", "admin123")["code"], 200);
}

TEST_F(AuthMiddlewareTest, AUserDisabledWhileLoggedInIsRefusedAtOnce) {
  int64_t li = MakeUser("li", {});
  ASSERT_EQ(LoginAs("li", "secret12")["code"], 200);
  EXPECT_EQ(CallJson("GET", "/api/getInfo")["code"], 200);
  // The session is left alone; the very next request must notice the new status.
  Exec("UPDATE sys_user SET status = '1' WHERE user_id = ?", {li});
  EXPECT_EQ(CallJson("GET", "/api/getInfo"), json::parse(R"({"code":601,"msg":"用户被禁用"})"));
  EXPECT_EQ(LoginAs("li", "secret12")["msg"], "用户不存在或被禁用");

  Exec("UPDATE sys_user SET status = '0' WHERE user_id = ?", {li});
  ASSERT_EQ(LoginAs("li", "secret12")["code"], 200);
  // A user whose row is missing gets the code for a disabled one, not 401.
  Exec("DELETE FROM sys_user WHERE user_id = ?", {li});  // gone, as after a restore
  EXPECT_EQ(CallJson("GET", "/api/getRouters")["code"], 601);
}

TEST_F(AuthMiddlewareTest, RefusalsCarryTheCorsHeadersOnce) {
  auto reply = Call("GET", "/api/getInfo", "", {{"Origin", "http://127.0.0.1:3002"}});
  for (const char* name :
       {"Access-Control-Allow-Origin", "Access-Control-Allow-Methods", "Access-Control-Allow-Headers",
        "Access-Control-Expose-Headers", "Access-Control-Allow-Credentials"}) {
    int count = 0;
    // Header names are compared without regard to case. A count of 0 would mean the refusal lost
    // its CORS headers, 2 that they were added twice.
    for (const auto& h : reply.headers) count += strcasecmp(h.name.c_str(), name) == 0;
    EXPECT_EQ(count, 1) << name;
  }
  EXPECT_EQ(reply.status, 200);
}

}  // namespace
}  // namespace cv::middleware
