/*
 * Login log rows are queued by callers and written apart from them, so these tests count rows only
 * after a drain or an application stop.
 */
#include "app/service/system/logininfor_writes.h"

#include <thread>

#include "app/api_fixture.h"

namespace cv::service::system {
namespace {

using LoginLogWritesTest = testing::ApiTest;

TEST_F(LoginLogWritesTest, DrainWaitsForEveryQueuedRow) {
  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([t] {
      for (int i = 0; i < 10; ++i)
        CreateSysLogininfor("u" + std::to_string(t), "0", "登录成功", datetime::Datetime::Now());
    });
  }
  // Joining first means all 4 x 10 rows are queued before the drain begins; otherwise the count
  // could fall short of 40.
  for (auto& c : callers) c.join();
  DrainLoginLogWrites();
  EXPECT_EQ(Number("SELECT count(*) FROM sys_logininfor"), 40);
  DrainLoginLogWrites();  // nothing queued: returns at once
}

TEST_F(LoginLogWritesTest, StoppingTheApplicationWritesQueuedRowsBeforeTheDatabaseCloses) {
  for (int i = 0; i < 20; ++i) CreateSysLogininfor("admin", "0", "退出成功", datetime::Datetime::Now());
  app::Application().Stop();
  EXPECT_FALSE(dal::AppDB().IsOpen());
  // Stopping closed the database, so it must be reopened before the rows can be counted.
  ASSERT_TRUE(dal::AppDB().Reopen().ok());
  EXPECT_EQ(Number("SELECT count(*) FROM sys_logininfor"), 20);
}

}  // namespace
}  // namespace cv::service::system
