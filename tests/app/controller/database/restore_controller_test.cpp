/*
 * Sends backup files to the restore endpoint and checks what becomes of the live database, the
 * backup folder and the maintenance state. Candidates are either real backups changed by SQL or
 * files written straight into the folder. The refusal tests place every candidate first, then add
 * a marker role to the live data and list the folder. A restore that wrongly went through would
 * lose the role, and a safety backup would change the list. Successful restores are checked
 * through the safety backup they name in the reply.
 */
#include "app/controller/database/restore_controller.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>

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
  // The tables of a database of this system.
  static int64_t Tables() {
    // Leaves out SQLite's own tables, such as sqlite_sequence. Expected messages take their
    // numbers from this count, so they follow the schema when a table is added.
    return Number("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
  }
  // Tells which data are live: a role added after a backup was made disappears once that backup is
  // restored.
  static int64_t Roles(const std::string& name) {
    return Number("SELECT count(*) FROM sys_role WHERE role_name = ?", {name});
  }
  // A copy of the live data in the backup folder as `name`, changed by `sql`.
  std::string Candidate(const std::string& name, const std::string& sql) {
    const std::string made = CallJson("POST", "/api/database/backup/startBackup")["data"]["fileName"];
    const fs::path path = fs::path(service::database::BackupDir()) / name;
    // Copying without options throws if the target exists, so each name can be used once in a
    // test. Removing the timed original leaves only the candidate in the folder.
    fs::copy_file(fs::path(service::database::BackupDir()) / made, path);
    fs::remove(fs::path(service::database::BackupDir()) / made);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // Runs all statements of the text in turn and stops at the first that fails. The error stays
    // null on success, hence the check before it is printed; sqlite3_free accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << name << ": " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return name;
  }
  static std::vector<std::string> Files() {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code a missing folder gives an empty list instead of an exception.
    for (fs::directory_iterator it(service::database::BackupDir(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
      names.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting lets two listings be compared.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(RestoreControllerTest, DataChangedAfterABackupComesBackAndTheProgramKeepsServing) {
  Exec("INSERT INTO sys_role (role_name, role_sort, status) VALUES ('备份时就有', 2, '0')");
  // The backup made next therefore holds no last backup time, which is what must be read after the
  // restore.
  Exec("UPDATE baseset SET last_back_date = NULL");
  const std::string backup = CallJson("POST", "/api/database/backup/startBackup")["data"]["fileName"];
  // One role is added and another removed, so a restore that merely merged rows would fail one of
  // the two checks below.
  Exec("INSERT INTO sys_role (role_name, role_sort, status) VALUES ('备份后才有', 3, '0')");
  Exec("DELETE FROM sys_role WHERE role_name = '备份时就有'");
  // A time that no backup made here could write, so it can be recognised when the safety backup is
  // restored.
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
  // Maintenance is over and the restored data are served from the same path as before.
  EXPECT_FALSE(dal::IsMaintenance());
  EXPECT_EQ(dal::AppDB().Path(), before);
  // The restored file brings its own last backup time: the one before it was made.
  EXPECT_EQ(CallJson("GET", "/api/database/backup/getLastBackupDateTime")["data"]["lastBackDate"], nullptr);
  // No new login was made, so these calls show that the session outlives the restore; the new role
  // shows that the database takes writes.
  EXPECT_EQ(CallJson("GET", "/api/getInfo")["code"], 200);
  EXPECT_EQ(CallJson("POST", "/api/system/role",
                     R"({"roleName":"恢复后新建","roleKey":"r","roleSort":1,"status":"0"})")["code"],
            200);
  EXPECT_EQ(Roles("恢复后新建"), 1);
  EXPECT_FALSE(fs::exists(dal::DBPath() + ".restoring"));

  // The safety backup holds the data as they were just before, and can be restored in turn.
  dal::Database copy;
  ASSERT_TRUE(copy.Open((fs::path(service::database::BackupDir()) / safety).string()));
  auto later =
      copy.Run([](dal::Conn& c) { return c.Scalar("SELECT count(*) FROM sys_role WHERE role_name = '备份后才有'"); });
  EXPECT_EQ(dal::ToText(*later), "1");
  // Closed first, because the next step restores this very file.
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
  // The first third keeps the file header, so the file still looks like SQLite and has to be
  // caught as damaged by its content.
  dir_.Write("upFiles/backup/truncated.sql", bytes.substr(0, bytes.size() / 3));
  dir_.Write("upFiles/backup/notes.txt", "these are notes, not a database");
  // These 15 characters begin like a SQLite file but fall far short of its 100-byte header.
  dir_.Write("upFiles/backup/tiny.sql", "SQLite format 3");
  {
    dal::Database other;
    // SQLite takes an empty file as a new, empty database.
    std::string path = dir_.Write("upFiles/backup/other.sql", "");
    ASSERT_TRUE(other.Open(path));
    other.Run([](dal::Conn& c) { return c.Exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)"); });
  }
  // A complete backup two levels above the backup folder: "../../x.sql" leads to a file that could
  // be restored, so its refusal must come from the name and not from a missing file.
  dir_.Write("x.sql", bytes);
  Exec("INSERT INTO sys_role (role_name, role_sort, status) VALUES ('在用', 2, '0')");
  // Listed after the last file is placed, so that any later difference comes from the restore
  // calls.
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
      {{{"filename", "other.sql"}},
       "所选文件不是本系统的备份文件：缺少表 sys_user、sys_role、sys_menu 等 " + std::to_string(Tables() - 3) + " 项"},
  };
  for (const auto& c : cases) {
    auto reply = CallJson("PUT", "/api/database/restore/databaseRestore", c.body.dump());
    // The whole reply is compared: a refusal carries a code and a message and no data.
    EXPECT_EQ(reply, json({{"code", 500}, {"msg", c.msg}})) << c.body;
  }
  EXPECT_EQ(CallJson("PUT", "/api/database/restore/databaseRestore", "{broken"),
            json({{"code", 500}, {"msg", "参数错误"}}));
  // Only the start of the message is fixed, as the rest describes the damage found.
  auto truncated = Restore("truncated.sql");
  EXPECT_EQ(truncated["code"], 500);
  EXPECT_EQ(truncated["msg"].get<std::string>().rfind("备份文件已损坏，无法恢复：", 0), 0u) << truncated;

  EXPECT_EQ(Files(), files);  // no safety backup was made
  EXPECT_EQ(Roles("在用"), 1);
  // A refusal must leave the live database open, maintenance off and neither working file beside
  // it.
  EXPECT_TRUE(dal::AppDB().IsOpen());
  EXPECT_FALSE(dal::IsMaintenance());
  EXPECT_FALSE(fs::exists(dal::DBPath() + ".restoring"));
  EXPECT_FALSE(fs::exists(dal::DBPath() + ".candidate"));
}

TEST_F(RestoreControllerTest, OnlyADatabaseOfThisSystemWithoutCodeOfItsOwnIsRestored) {
  const std::string foreignCode = "备份文件中有本系统数据库没有的触发器、视图或虚拟表，不能恢复：";
  // Missing columns are expected as sys_user before contract, though the SQL drops them the other
  // way round. A password in plain text is refused just like a missing administrator. An fts5
  // table brings shadow tables of its own, but the message names only the virtual table.
  const struct {
    std::string name, sql, msg;
  } cases[] = {
      {"tables.sql", "DROP TABLE contract_execution; DROP TABLE payment_history;",
       "所选文件不是本系统的备份文件：缺少表 contract_execution、payment_history"},
      {"columns.sql", "ALTER TABLE contract DROP COLUMN htmc; ALTER TABLE sys_user DROP COLUMN avatar;",
       "所选文件不是本系统的备份文件：缺少列 sys_user.avatar、contract.htmc"},
      {"no_admin.sql", "DELETE FROM sys_user WHERE user_id = 1;",
       "所选文件不是本系统的备份文件：没有管理员用户（用户 1）或其密码"},
      {"no_hash.sql", "UPDATE sys_user SET password = 'admin123' WHERE user_id = 1;",
       "所选文件不是本系统的备份文件：没有管理员用户（用户 1）或其密码"},
      {"trigger.sql",
       "CREATE TRIGGER reset_admin AFTER INSERT ON contract BEGIN UPDATE sys_user SET password = 'x' WHERE user_id = "
       "1; END;",
       foreignCode + "触发器 reset_admin"},
      {"view.sql", "CREATE VIEW admins AS SELECT user_name, password FROM sys_user;", foreignCode + "视图 admins"},
      {"virtual.sql", "CREATE VIRTUAL TABLE notes USING fts5(body);", foreignCode + "虚拟表 notes"},
      {"both.sql",
       "CREATE VIEW admins AS SELECT * FROM sys_user; CREATE TRIGGER t AFTER DELETE ON sys_role BEGIN SELECT 1; END;",
       foreignCode + "视图 admins、触发器 t"},
  };
  // All are built before the marker role is added, so none of them contains it.
  for (const auto& c : cases) Candidate(c.name, c.sql);
  {  // nothing but a user table
    // As sys_user is present here, the number expected in its message is one lower than for
    // other.sql, which has no table of this system: Tables() - 4 against Tables() - 3.
    dal::Database only;
    ASSERT_TRUE(only.Open(dir_.Write("upFiles/backup/only_users.sql", "")));
    only.Run([](dal::Conn& c) { return c.Exec("CREATE TABLE sys_user (user_id INTEGER PRIMARY KEY, password TEXT)"); });
  }
  Exec("INSERT INTO sys_role (role_name, role_sort, status) VALUES ('在用', 2, '0')");
  const auto files = Files();
  const std::string live = dal::AppDB().Path();

  for (const auto& c : cases) {
    EXPECT_EQ(Restore(c.name), json({{"code", 500}, {"msg", c.msg}})) << c.name;
    EXPECT_EQ(Roles("在用"), 1) << c.name;
  }
  // In plain words first, then no more than three of the names.
  EXPECT_EQ(Restore("only_users.sql")["msg"],
            "所选文件不是本系统的备份文件：缺少表 sys_role、sys_menu、sys_user_role 等 " +
                std::to_string(Tables() - 4) + " 项");

  EXPECT_EQ(Files(), files);  // no safety backup, and every candidate as it was put there
  EXPECT_EQ(dal::AppDB().Path(), live);
  EXPECT_FALSE(dal::IsMaintenance());
  EXPECT_FALSE(fs::exists(live + ".restoring"));
  EXPECT_FALSE(fs::exists(live + ".candidate"));
  // Neither the triggers nor the views of the candidates may have reached the live schema.
  EXPECT_EQ(Number("SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view')"), 0);
  // Dropping the token makes the login prove the password anew instead of relying on the old
  // session.
  token_.clear();
  EXPECT_EQ(LoginAs("admin", "admin123")["code"], 200);
  EXPECT_EQ(CallJson("GET", "/api/getInfo")["code"], 200);
  EXPECT_EQ(CallJson("GET", "/api/getRouters")["code"], 200);
}

TEST_F(RestoreControllerTest, TwoRestoresInOneSecondKeepBothSafetyBackups) {
  const std::string backup = CallJson("POST", "/api/database/backup/startBackup")["data"]["fileName"];
  // Added after the backup, so the first restore removes it from the live data. From then on only
  // the first safety backup holds it; the later two are taken without it.
  Exec("INSERT INTO sys_role (role_name, role_sort, status) VALUES ('第一次恢复前', 2, '0')");
  std::vector<std::string> safety;
  // Three in a row: at least two of them fall into one second.
  for (int i = 0; i < 3; ++i) {
    auto reply = Restore(backup);
    ASSERT_EQ(reply["code"], 200) << reply;
    safety.push_back(reply["data"]["preBackupFile"]);
  }
  // A set drops repeated names, so a size of 3 means three different files.
  EXPECT_EQ(std::set<std::string>(safety.begin(), safety.end()).size(), 3u);
  for (const auto& name : safety) EXPECT_TRUE(fs::exists(fs::path(service::database::BackupDir()) / name)) << name;
  // The first safety backup still holds the work done before the first restore.
  dal::Database first;
  // Had a later safety backup taken over this name, the count here would be 0.
  ASSERT_TRUE(first.Open((fs::path(service::database::BackupDir()) / safety[0]).string()));
  auto kept = first.Run(
      [](dal::Conn& c) { return c.Scalar("SELECT count(*) FROM sys_role WHERE role_name = '第一次恢复前'"); });
  EXPECT_EQ(dal::ToText(*kept), "1");
}

}  // namespace
}  // namespace cv::controller::database
