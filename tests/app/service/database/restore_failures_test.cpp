// A restore that fails after the maintenance flag went up: the live file is the old one or
// the restored one, whole; the program answers afterwards (or, with no database open,
// answers "数据库未打开" until the next start opens it), and the administrator logs in.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/api_fixture.h"
#include "app/service/database/backup_service.h"
#include "support/faulty_files.h"

namespace cv::service::database {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class RestoreFailureTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
    backup_ = CallJson("POST", "/api/database/backup/startBackup")["data"]["fileName"];
    // Written after the backup: present while the old file is live, gone once restored.
    Exec("INSERT INTO sys_role (role_name, role_sort, status) VALUES ('恢复前的数据', 2, '0')");
    live_ = dal::AppDB().Path();
  }

  json Restore() {
    return CallJson("PUT", "/api/database/restore/databaseRestore", json({{"filename", backup_}}).dump());
  }

  // Whether the live data are the old ones (else the restored ones), after checking they are whole.
  bool OldDataLive() {
    EXPECT_EQ(Number("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
    return Number("SELECT count(*) FROM sys_role WHERE role_name = '恢复前的数据'") == 1;
  }

  void ExpectServedAndLoggedIn() {
    EXPECT_FALSE(dal::IsMaintenance());
    EXPECT_FALSE(fs::exists(live_ + kRestoreCopySuffix));
    EXPECT_FALSE(fs::exists(live_ + kRestoreCandidateSuffix));
    token_.clear();
    EXPECT_EQ(LoginAs("admin", "admin123")["code"], 200);
    EXPECT_EQ(CallJson("GET", "/api/getInfo")["code"], 200);
  }

  // No file of the backup folder but the backup itself and the safety backups is left.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(BackupDir())) {
      const std::string name = e.path().filename().string();
      if (name != backup_ && name.rfind(kPreRestorePrefix, 0) != 0) names.push_back(name);
    }
    return names;
  }

  testing::FaultyFiles faults_;  // made before the fixture opens the database
  std::string backup_, live_;
};

TEST_F(RestoreFailureTest, ASafetyBackupThatCannotBeWrittenCancelsTheRestore) {
  // Enough data that the safety copy is far larger than the backup being restored.
  Exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
      " INSERT INTO sys_logininfor (user_name, msg) SELECT 'bulk', printf('%0200d', i) FROM n");
  const auto backupSize = fs::file_size(fs::path(BackupDir()) / backup_);
  rlimit unlimited{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
  const struct {
    std::string what;
    std::function<void()> fail, heal;
  } cases[] = {
      {"disk full",  // no file of this process may grow past the size of the backup being restored
       [&] {
         ::signal(SIGXFSZ, SIG_IGN);
         rlimit full = unlimited;
         full.rlim_cur = backupSize + 64 * 1024;
         ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
       },
       [&] { ::setrlimit(RLIMIT_FSIZE, &unlimited); }},
      {"backup folder unwritable", [&] { faults_.FailOpens(BackupDir() + "/"); }, [&] { faults_.Heal(); }},
  };
  for (const auto& c : cases) {
    c.fail();
    auto reply = Restore();
    c.heal();
    EXPECT_EQ(reply["code"], 500) << c.what;
    EXPECT_EQ(reply["msg"].get<std::string>().rfind("恢复前自动备份当前数据失败，已取消恢复：执行备份失败：", 0), 0u)
        << c.what << ": " << reply;
    EXPECT_TRUE(OldDataLive()) << c.what;
    EXPECT_TRUE(Leftovers().empty()) << c.what;
    ExpectServedAndLoggedIn();
  }
}

TEST_F(RestoreFailureTest, ACheckpointThatCannotFinishLeavesTheOldFileOpen) {
  Exec("PRAGMA busy_timeout = 200");  // the reader below would otherwise be waited for 10 s
  // Another connection reading from the log: the log cannot be emptied into the file.
  dal::Database reader;
  ASSERT_TRUE(reader.Open(live_));
  Exec("UPDATE sys_role SET remark = 'in the log' WHERE role_name = '恢复前的数据'");
  ASSERT_TRUE(reader.Run([](dal::Conn& c) { return c.Exec("BEGIN"); }));
  ASSERT_TRUE(reader.Run([](dal::Conn& c) { return c.Scalar("SELECT count(*) FROM sys_role"); }));

  auto reply = Restore();
  EXPECT_EQ(reply, json({{"code", 500}, {"msg", "关闭数据库连接失败: database is locked"}}));
  EXPECT_TRUE(dal::AppDB().IsOpen());
  EXPECT_TRUE(OldDataLive());
  EXPECT_EQ(Number("SELECT count(*) FROM sys_role WHERE remark = 'in the log'"), 1);
  ExpectServedAndLoggedIn();

  // Once the reader is gone the same restore goes through.
  reader.Run([](dal::Conn& c) { return c.Exec("COMMIT"); });
  reader.Close();
  EXPECT_EQ(Restore()["code"], 200);
  EXPECT_FALSE(OldDataLive());
  ExpectServedAndLoggedIn();
}

TEST_F(RestoreFailureTest, AFailedReopenAnswersNotOpenUntilTheNextStart) {
  faults_.FailOpens(live_);
  auto reply = Restore();
  EXPECT_EQ(reply["code"], 500);
  EXPECT_EQ(reply["msg"].get<std::string>().rfind("重新连接数据库失败: ", 0), 0u) << reply;
  EXPECT_FALSE(dal::AppDB().IsOpen());
  EXPECT_FALSE(dal::IsMaintenance());
  EXPECT_EQ(CallJson("GET", "/api/getInfo"), json({{"code", 500}, {"msg", "数据库未打开"}}));
  EXPECT_EQ(CallJson("GET", "/api/system/role/list"), json({{"code", 500}, {"msg", "数据库未打开"}}));

  // The next start opens the file in place: the restored one, whole.
  faults_.Heal();
  ASSERT_TRUE(dal::AppDB().Open(live_));
  EXPECT_FALSE(OldDataLive());
  ExpectServedAndLoggedIn();
}

}  // namespace
}  // namespace cv::service::database
