/*
 * Switches maintenance on while a user is logged in and checks that requests get the 503 body and
 * change nothing, then that the same session works again afterwards.
 */
#include "app/middleware/maintenance.h"

#include "app/api_fixture.h"

namespace cv::middleware {
namespace {

class MaintenanceMiddlewareTest : public testing::ApiTest {
 protected:
  void TearDown() override {
    // The switch outlives a test, so it is turned off here even when an assertion stopped the test
    // early.
    dal::SetMaintenance(false);
    ApiTest::TearDown();
  }
};

TEST_F(MaintenanceMiddlewareTest, EveryRouteOfTheGroupWaitsWhileARestoreRuns) {
  LoginAsAdmin();
  // Lets the row of the login above land first, so it is part of the count.
  service::system::DrainLoginLogWrites();
  int64_t rows = Number("SELECT count(*) FROM sys_logininfor");
  dal::SetMaintenance(true);
  const std::string body = R"({"code":503,"msg":"数据库正在维护中（正在恢复数据），请稍候再试"})";
  EXPECT_EQ(LoginAs("admin", "admin123"), nlohmann::json::parse(body));
  EXPECT_EQ(Call("POST", "/api/logout").body, body);
  EXPECT_EQ(Call("GET", "/api/system/operlog/list").body, body);
  // A wrong token gets 503 rather than 401: maintenance is checked before the login.
  EXPECT_EQ(Call("GET", "/api/getInfo", "", {{"Authorization", "wrong"}}).body, body);

  auto preflight = Call("OPTIONS", "/api/login");
  EXPECT_EQ(preflight.status, 204);
  EXPECT_EQ(preflight.body, "");

  service::system::DrainLoginLogWrites();
  EXPECT_EQ(Number("SELECT count(*) FROM sys_logininfor"), rows);
  EXPECT_TRUE(token::GetSession());  // the logout did not run

  dal::SetMaintenance(false);
  EXPECT_EQ(CallJson("GET", "/api/getInfo")["code"], 200);
}

}  // namespace
}  // namespace cv::middleware
