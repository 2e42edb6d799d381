// Backups are whole databases, password hashes included: downloading one needs the backup
// page's permission string.
#include <gtest/gtest.h>

#include "app/api_fixture.h"
#include "app/controller/common/utils_controller.h"

namespace cv::controller::common {
namespace {

using nlohmann::json;

// Holds one backup and one ordinary upload, so a refusal can be shown to depend on the folder and
// not on the download route as a whole.
class BackupDownloadTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    dir_.Write("upFiles/backup/b.sql", "SQLite format 3 and the rest");
    dir_.Write("upFiles/avatar/a.png", "png");
  }
  // The name enters the query unencoded, so it must hold no characters that a query string
  // reserves.
  std::string Download(const std::string& name) { return Call("GET", "/api/common/download?filename=" + name).body; }
};

TEST_F(BackupDownloadTest, OnlyHoldersOfTheBackupPageStringGetABackup) {
  const std::string refused = json({{"code", 601}, {"msg", "权限不足"}}).dump();
  // The menu is found through the controller's own constant, so the test follows if the permission
  // string changes.
  int64_t viewMenu = Number("SELECT menu_id FROM sys_menu WHERE perms = ?", {std::string(kPermViewBackups)});
  MakeUser("viewer", {MakeRole("备份查看", {viewMenu})});
  MakeUser("plain", {MakeRole("普通", {})});
  MakeUser("roleless", {});

  for (const std::string user : {"plain", "roleless"}) {
    ASSERT_EQ(LoginAs(user, "secret12")["code"], 200);
    // Three spellings of one file: plain, with a dot and a doubled slash, and with backslashes. A
    // check on the raw text alone would miss the last two.
    for (const std::string name : {"upFiles/backup/b.sql", "upFiles/./backup//b.sql", "upFiles\\backup\\b.sql"})
      EXPECT_EQ(json::parse(Download(name)), json::parse(refused)) << user << " " << name;
    EXPECT_EQ(Download("upFiles/avatar/a.png"), "png");  // other uploads stay open to every login
  }
  ASSERT_EQ(LoginAs("viewer", "secret12")["code"], 200);
  EXPECT_EQ(Download("upFiles/backup/b.sql"), "SQLite format 3 and the rest");
  // The administrator gets the file without any role being granted here.
  LoginAsAdmin();
  EXPECT_EQ(Download("upFiles/backup/b.sql"), "SQLite format 3 and the rest");
}

}  // namespace
}  // namespace cv::controller::common
