#include "app/controller/database/restore_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/api_fixture.h"
#include "app/service/database/backup_service.h"

namespace cv::controller::database {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class RestoreControllerTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }
  json Restore(const std::string& name) {
    return CallJson("PUT", "/api/database/restore/databaseRestore", json({{"filename", name}}).dump());
  }
  static int64_t Roles(const std::string& name) {
    return Number("SELECT count(*) FROM sys_role WHERE role_name = ?", {name});
  }
  static std::vector<std::string> Files() {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(service::database::BackupDir(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
      names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(RestoreControllerTest, DataChangedAfterABackupComesBackAndTheProgramKeepsServing) {
  Exec("INSERT INTO sys_role (role_name, role_sort, status) VALUES ('备份时就有', 2, '0')");
  Exec("UPDATE baseset SET last_back_date = NULL");
  const std::string backup = CallJson("POST", "/api/database/backup/startBackup")["data"]["fileName"];
  Exec("INSERT INTO sys_role (role_name, role_sort, status) VALUES ('备份后才有', 3, '0')");
  Exec("DELETE FROM sys_role WHERE role_name = '备份时就有'");
  Exec("UPDATE baseset SET last_back_date = '2030-01-01 00:00:00'");
  std::string before = dal::AppDB().Path();

  auto reply = Restore(backup);
  ASSERT_EQ(reply["code"], 200) << reply;
  EXPECT_EQ(reply["msg"], "数据库恢复成功");
  ASSERT_EQ(reply.size(), 3u);
  const std::string safety = reply["data"]["preBackupFile"];
  EXPECT_EQ(safety.rfind(service::database::kPreRestorePrefix, 0), 0u) << safety;

  EXPECT_EQ(Roles("备份时就有"), 1);
  EXPECT_EQ(Roles("备份后才有"), 0);
  EXPECT_FALSE(dal::IsMaintenance());
  EXPECT_EQ(dal::AppDB().Path(), before);
  // The restored file brings its own last backup time: the one it was made with.
  EXPECT_EQ(CallJson("GET", "/api/database/backup/getLastBackupDateTime")["data"]["lastBackDate"],
            backup.substr(0, 10) + " " + backup.substr(11, 2) + ":" + backup.substr(13, 2) + ":" +
                backup.substr(15, 2));
  EXPECT_EQ(CallJson("GET", "/api/getInfo")["code"], 200);
  EXPECT_EQ(CallJson("POST", "/api/system/role", R"({"roleName":"恢复后新建","roleKey":"r","roleSort":1,"status":"0"})")["code"],
            200);
  EXPECT_EQ(Roles("恢复后新建"), 1);
  EXPECT_FALSE(fs::exists(dal::DBPath() + ".restoring"));

  // The safety backup holds the data as they were just before, and can be restored in turn.
  dal::Database copy;
  ASSERT_TRUE(copy.Open((fs::path(service::database::BackupDir()) / safety).string()));
  auto later = copy.Run([](dal::Conn& c) { return c.Scalar("SELECT count(*) FROM sys_role WHERE role_name = '备份后才有'"); });
  EXPECT_EQ(dal::ToText(*later), "1");
  copy.Close();
  ASSERT_EQ(Restore(safety)["code"], 200);
  EXPECT_EQ(Roles("备份后才有"), 1);
  EXPECT_EQ(Number("SELECT count(*) FROM baseset WHERE last_back_date = '2030-01-01 00:00:00'"), 1);
}

TEST_F(RestoreControllerTest, RefusalsLeaveTheLiveDatabaseAsItWas) {
  const std::string backup = CallJson("POST", "/api/database/backup/startBackup")["data"]["fileName"];
  const fs::path dir = service::database::BackupDir();
  std::ifstream in(dir / backup, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  dir_.Write("upFiles/backup/truncated.sql", bytes.substr(0, bytes.size() / 3));
  dir_.Write("upFiles/backup/notes.txt", "these are notes, not a database");
  dir_.Write("upFiles/backup/tiny.sql", "SQLite format 3");
  {
    dal::Database other;
    std::string path = dir_.Write("upFiles/backup/other.sql", "");
    ASSERT_TRUE(other.Open(path));
    other.Run([](dal::Conn& c) { return c.Exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)"); });
  }
  dir_.Write("x.sql", bytes);
  Exec("INSERT INTO sys_role (role_name, role_sort, status) VALUES ('在用', 2, '0')");
  const auto files = Files();

  const struct {
    json body;
    std::string msg;
  } cases[] = {
      {{{"filename", ""}}, "备份文件名不能为空"},
      {json::object(), "备份文件名不能为空"},
      {{{"filename", "..\\x.sql"}}, "备份文件名不合法"},
      {{{"filename", "sub/x.sql"}}, "备份文件名不合法"},
      {{{"filename", "../../x.sql"}}, "备份文件名不合法"},
      {{{"filename", "c:x.sql"}}, "备份文件名不合法"},
      {{{"filename", "missing.sql"}}, "备份文件不存在: missing.sql"},
      {{{"filename", "notes.txt"}}, "备份文件不是有效的 SQLite 数据库文件"},
      {{{"filename", "tiny.sql"}}, "备份文件不是有效的 SQLite 数据库文件（文件过小）"},
      {{{"filename", "other.sql"}}, "备份文件中没有用户表（sys_user），不是本系统的数据库"},
  };
  for (const auto& c : cases) {
    auto reply = CallJson("PUT", "/api/database/restore/databaseRestore", c.body.dump());
    EXPECT_EQ(reply, json({{"code", 500}, {"msg", c.msg}})) << c.body;
  }
  EXPECT_EQ(CallJson("PUT", "/api/database/restore/databaseRestore", "{broken"), json({{"code", 500}, {"msg", "参数错误"}}));
  auto truncated = Restore("truncated.sql");
  EXPECT_EQ(truncated["code"], 500);
  EXPECT_EQ(truncated["msg"].get<std::string>().rfind("备份文件已损坏，无法恢复：", 0), 0u) << truncated;

  EXPECT_EQ(Files(), files);  // no safety backup was made
  EXPECT_EQ(Roles("在用"), 1);
  EXPECT_TRUE(dal::AppDB().IsOpen());
  EXPECT_FALSE(dal::IsMaintenance());
  EXPECT_FALSE(fs::exists(dal::DBPath() + ".restoring"));
}

}  // namespace
}  // namespace cv::controller::database
