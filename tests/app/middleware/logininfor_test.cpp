/*
 * Sends logins and logouts through the app and compares the rows they leave in sys_logininfor. The
 * rows are written in the background, so each test makes its requests first and then reads the
 * table through LogRows, which waits for pending writes. A status of "0" goes with success and "1"
 * with a failed attempt, next to the message.
 */
#include "app/middleware/logininfor.h"

#include <algorithm>

#include "app/api_fixture.h"
#include "app/middleware/logoutinfor.h"

namespace cv::middleware {
namespace {

using LoginLogTest = testing::ApiTest;

// The defaulted comparison also supplies ==, so rows can be both sorted and compared as whole
// vectors.
struct LogRow {
  std::string userName, status, msg;
  auto operator<=>(const LogRow&) const = default;
};

std::vector<LogRow> LogRows() {
  // Without this wait a row still queued would be missed, and a test expecting no rows could pass
  // too early.
  service::system::DrainLoginLogWrites();
  std::vector<LogRow> rows;
  dal::AppDB().Run([&](dal::Conn& c) {
    return c.Each("SELECT user_name, status, msg, login_time FROM sys_logininfor ORDER BY info_id", {},
                  [&](const dal::Row& r) {
                    // The time differs from run to run, so it is only checked for presence and
                    // kept out of LogRow.
                    EXPECT_FALSE(dal::ToText(r.values[3]).empty());
                    rows.push_back({dal::ToText(r.values[0]), dal::ToText(r.values[1]), dal::ToText(r.values[2])});
                    return Status::Ok();
                  });
  });
  return rows;
}

TEST_F(LoginLogTest, EveryLoginAttemptAndEveryLogoutLeavesOneRow) {
  LoginAs("nobody", "pw-nobody");
  LoginAs("admin", "pw-wrong");
  LoginAsAdmin();
  Call("POST", "/api/logout");
  // Background inserts of events close together may land in either order.
  auto rows = LogRows();
  std::sort(rows.begin(), rows.end());
  std::vector<LogRow> expected{{"nobody", "1", "用户不存在或被禁用"},
                               {"admin", "1", "密码错误"},
                               {"admin", "0", "登录成功"},
                               {"admin", "0", "退出成功"}};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rows, expected);
  // The password typed is never stored.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_logininfor WHERE msg LIKE '%pw-%' OR user_name LIKE '%pw-%'"), 0);
}

TEST_F(LoginLogTest, UnreadableLoginsAndRefusedLogoutsLeaveNoRow) {
  auto bad = engine_.Handle(
      http::testing::MakeRequest("POST", "/api/login", "not json", {{"Content-Type", "application/json"}}));
  EXPECT_EQ(nlohmann::json::parse(bad.body)["code"], 400);
  // Nobody is logged in here, so the logout is refused.
  EXPECT_EQ(CallJson("POST", "/api/logout")["code"], 401);
  EXPECT_TRUE(LogRows().empty());
}

TEST_F(LoginLogTest, AFormLoginIsBoundAsWell) {
  auto reply = engine_.Handle(http::testing::MakeRequest("POST", "/api/login", "username=admin&password=admin123",
                                                         {{"Content-Type", "application/x-www-form-urlencoded"}}));
  EXPECT_EQ(nlohmann::json::parse(reply.body)["code"], 200);
  EXPECT_EQ(LogRows(), (std::vector<LogRow>{{"admin", "0", "登录成功"}}));
}

TEST_F(LoginLogTest, AnOverlongUserNameIsStoredCutToItsCapOnACharacterBoundary) {
  // 49 letters, then characters of four bytes: a cut by bytes would split the first of them.
  std::string typed = std::string(49, 'u');
  while (typed.size() < 900000) typed += "\xF0\x9F\x98\x80";
  EXPECT_EQ(LoginAs(typed, "pw-any")["msg"], "用户不存在或被禁用");
  // The kept name is 49 letters and one emoji: 50 characters in 53 bytes.
  EXPECT_EQ(LogRows(), (std::vector<LogRow>{{std::string(49, 'u') + "\xF0\x9F\x98\x80", "1", "用户不存在或被禁用"}}));
}

}  // namespace
}  // namespace cv::middleware
