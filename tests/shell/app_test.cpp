/*
 * Checks App without opening a window: what the backup calls answer before start-up is complete,
 * and when BeforeClose holds a close back.
 */
#include "shell/app.h"

#include <gtest/gtest.h>

namespace cv::shell {
namespace {

TEST(AppTest, BackupMethodsWaitForTheStartupHook) {
  App app;
  EXPECT_EQ(app.OpenBackupFolder().message(), "程序尚未就绪，请稍后再试");
  EXPECT_EQ(app.SaveBackupFileAs("a.sql").error(), "程序尚未就绪，请稍后再试");
  EXPECT_EQ(app.SelectBackupFileToImport().error(), "程序尚未就绪，请稍后再试");
  EXPECT_EQ(app.Greet("李雷"), "Hello 李雷, It's show time!");
}

TEST(AppTest, TheCloseIsKeptOnlyOutsideTheLoginPageBeforeQuitApp) {
  App app;
  EXPECT_FALSE(app.BeforeClose());  // the login page
  app.SetInMainPage(true);
  EXPECT_TRUE(app.BeforeClose());
  app.SetInMainPage(false);
  EXPECT_FALSE(app.BeforeClose());
  // Returning to the main page would hold the close again, so the last false comes from QuitApp.
  app.SetInMainPage(true);
  app.QuitApp();
  EXPECT_FALSE(app.BeforeClose());
}

}  // namespace
}  // namespace cv::shell
