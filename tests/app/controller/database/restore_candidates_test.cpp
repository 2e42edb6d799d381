// Backups built to harm: each is refused with its message and nothing changed, or restored
// into a file of exactly the shipped schema in which every kind of record can be added, the
// administrator logs in and reaches the restore page.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <set>

#include "app/api_fixture.h"
#include "app/service/database/backup_service.h"
#include "app/service/database/shipped_schema.h"

namespace cv::controller::database {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Every table, index and trigger of a file, as its statements.
std::set<std::string> SchemaOf(dal::Conn& c) {
  std::set<std::string> out;
  auto rows = c.Query("SELECT type || ' ' || name || ': ' || coalesce(sql, '') FROM sqlite_master");
  for (const auto& r : *rows) out.insert(dal::ToText(r.values[0]));
  return out;
}

std::set<std::string> ShippedSchema() {
  dal::Database shipped;
  EXPECT_TRUE(shipped.OpenInMemory());
  return shipped.Run([](dal::Conn& c) {
    const std::string sql(service::database::ShippedSchemaSql());
    EXPECT_EQ(sqlite3_exec(c.raw(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    return SchemaOf(c);
  });
}

// Replaces a table's statement in the file's schema, as no program of ours does.
std::string Rewritten(const std::string& table, const std::string& from, const std::string& to) {
  return "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, '" + from + "', '" + to +
         "') WHERE name = '" + table + "'; PRAGMA writable_schema = OFF;";
}

// A copy of sys_user that keeps its rows but none of its constraints.
constexpr const char* kUsersWithoutConstraints =
    "DROP INDEX idx_sys_user_user_name; ALTER TABLE sys_user RENAME TO u; "
    "CREATE TABLE sys_user AS SELECT * FROM u; DROP TABLE u;";

class RestoreCandidatesTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }
  static fs::path Dir() { return service::database::BackupDir(); }
  json Restore(const std::string& name) {
    return CallJson("PUT", "/api/database/restore/databaseRestore", json({{"filename", name}}).dump());
  }
  // A backup of the live data in the backup folder as `name`, changed by `sql`.
  std::string Candidate(const std::string& name, const std::string& sql) {
    const std::string made = CallJson("POST", "/api/database/backup/startBackup")["data"]["fileName"];
    fs::rename(Dir() / made, Dir() / name);
    if (!sql.empty()) RunSql((Dir() / name).string(), sql);
    return name;
  }
  static std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Dir())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static int64_t Roles(const std::string& name) {
    return Number("SELECT count(*) FROM sys_role WHERE role_name = ?", {name});
  }
  json Post(const std::string& path, const json& body) { return CallJson("POST", path, body.dump()); }

  // Each kind of record can be added, the administrator logs in and is led to the restore page.
  void ExpectEveryWriteWorks(const std::string& what) {
    EXPECT_EQ(dal::AppDB().Run([](dal::Conn& c) { return SchemaOf(c); }), ShippedSchema()) << what;
    token_.clear();
    ASSERT_EQ(LoginAs("admin", "admin123")["code"], 200) << what;
    const json contract = {{"htbh", "HT-AFTER"},
                           {"htmc", "恢复后的合同"},
                           {"sfklx", "收款"},
                           {"htje", "1000.00"},
                           {"htqdrq", "2025-03-01"}};
    EXPECT_EQ(Post("/api/files/contract/addContract", contract)["code"], 200) << what;
    for (const char* sfbh : {"S-1", "S-2"})
      EXPECT_EQ(Post("/api/files/paymentHistory/addPaymentHistory", {{"htbh", "HT-AFTER"},
                                                                     {"sfbh", sfbh},
                                                                     {"sjje", "10.00"},
                                                                     {"fpje", "10.00"},
                                                                     {"remarks", "备注"}})["code"],
                200)
          << what << " " << sfbh;
    EXPECT_EQ(Post("/api/files/partnerManagement/addPartner", {{"dwbh", "P-AFTER"}, {"dwmc", "恢复后的单位"}})["code"],
              200)
        << what;
    EXPECT_EQ(
        Post("/api/system/user", {{"userName", "after"}, {"nickName", "恢复后"}, {"password", "secret12"}})["code"],
        200)
        << what;
    EXPECT_EQ(Post("/api/baseset/payment/addPayment", {{"payment", "恢复后的结算方式"}})["code"], 200) << what;
    const std::string routers = CallJson("GET", "/api/getRouters").dump();
    EXPECT_NE(routers.find("\"path\":\"/database\""), std::string::npos) << what << routers;
    EXPECT_NE(routers.find("\"path\":\"datarestore\""), std::string::npos) << what;
  }
};

TEST_F(RestoreCandidatesTest, AHostileBackupIsRefusedOrLeavesOnlyTheShippedSchema) {
  const std::string notShipped = "备份文件中表 sys_user 的数据不符合本系统的数据库结构，不能恢复：";
  const struct {
    std::string name, sql, refusal;
  } refused[] = {
      {"admin_disabled.sql", "UPDATE sys_user SET status = '1' WHERE user_id = 1",
       "备份中的超级管理员账号已停用，恢复后将无法登录，已取消恢复"},
      {"null_name.sql", std::string(kUsersWithoutConstraints) + "INSERT INTO sys_user (user_id) VALUES (7);",
       notShipped + "sys_user.user_name 不能为空"},
      {"twice_admin.sql",
       std::string(kUsersWithoutConstraints) + "INSERT INTO sys_user (user_id, user_name) VALUES (7, 'admin');",
       notShipped + "sys_user.user_name 不能重复"},
  };
  for (const auto& c : refused) Candidate(c.name, c.sql);
  Exec("INSERT INTO sys_role (role_name, role_sort, status) VALUES ('在用', 2, '0')");
  const auto files = Files();
  for (const auto& c : refused) {
    EXPECT_EQ(Restore(c.name), json({{"code", 500}, {"msg", c.refusal}})) << c.name;
    EXPECT_EQ(Roles("在用"), 1) << c.name;
  }
  EXPECT_EQ(Files(), files);  // no safety backup was made

  const struct {
    std::string name, sql;
  } restored[] = {
      // A CHECK that every contract with a number breaks.
      {"check.sql", Rewritten("contract", "zdy6        TEXT\n)", "zdy6 TEXT, CHECK (htbh IS NULL))")},
      {"json_index.sql", "CREATE INDEX evil ON contract (json_extract(htmc, '$.a'));"},
      {"generated.sql",
       "ALTER TABLE partner_management ADD COLUMN evil TEXT GENERATED ALWAYS AS (json_extract(dwmc, '$.a'));"
       "CREATE INDEX evil_index ON partner_management (evil);"},
      {"not_null.sql", "ALTER TABLE payment_history ADD COLUMN evil TEXT NOT NULL DEFAULT '';" +
                           Rewritten("payment_history", "evil TEXT NOT NULL DEFAULT ''''", "evil TEXT NOT NULL")},
      {"unique.sql",
       "DROP INDEX idx_payment_history_htbh; CREATE UNIQUE INDEX idx_payment_history_htbh ON payment_history (htbh);"},
      {"unique_user.sql", "CREATE UNIQUE INDEX evil ON sys_user (status);"},
      {"extra_table.sql", "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'x');"},
      // Readable, but marked as written by a later file format.
      {"read_only.sql", ""},
  };
  for (const auto& c : restored) Candidate(c.name, c.sql);
  {
    std::fstream file(Dir() / "read_only.sql", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(18);
    file.put('\3');
  }
  for (const auto& c : restored) {
    auto reply = Restore(c.name);
    EXPECT_EQ(reply["code"], 200) << c.name << reply;
    ExpectEveryWriteWorks(c.name);
    EXPECT_EQ(Number("SELECT count(*) FROM sqlite_master WHERE name IN ('notes', 'evil', 'evil_index')"), 0);
  }
}

// A backup made by the build before this one: other indexes under the same names and one
// since dropped. It restores, and the ids go on where they left off.
TEST_F(RestoreCandidatesTest, ABackupOfAnEarlierBuildRestoresAndItsIdsGoOn) {
  Exec("INSERT INTO contract (htbh, htmc) VALUES ('HT-1', 'a'), ('HT-2', 'b'), ('HT-3', 'c')");
  Exec("DELETE FROM contract WHERE htbh = 'HT-3'");  // its id is never given out again
  const int64_t last = Number("SELECT seq FROM sqlite_sequence WHERE name = 'contract'");
  Candidate("earlier.sql",
            "DROP INDEX idx_payment_history_htbh; CREATE INDEX idx_payment_history_htbh ON payment_history (htbh);"
            "DROP INDEX idx_contract_end_day; CREATE INDEX idx_contract_end_day ON contract (substr(end_date, 1, 10));"
            "CREATE INDEX idx_contract_end_order ON contract (end_date, id);");
  Exec("DELETE FROM contract");
  ASSERT_EQ(Restore("earlier.sql")["code"], 200);
  EXPECT_EQ(Number("SELECT count(*) FROM contract"), 2);
  ExpectEveryWriteWorks("earlier.sql");
  EXPECT_EQ(Number("SELECT id FROM contract WHERE htbh = 'HT-AFTER'"), last + 1);
}

// User 1 may switch off or remove any menu; restoring a backup of that puts the way back to
// the restore page as shipped, and says so.
TEST_F(RestoreCandidatesTest, TheMenusToTheRestorePageComeBackAsShipped) {
  const struct {
    std::string name, sql, putBack;
  } cases[] = {
      {"restore_off.sql", "UPDATE sys_menu SET status = '1' WHERE menu_id = 502", "“数据恢复”"},
      {"hidden.sql", "UPDATE sys_menu SET visible = '1' WHERE menu_id = 5", "“数据维护”"},
      {"moved.sql", "UPDATE sys_menu SET parent_id = 1, path = 'elsewhere' WHERE menu_id = 502", "“数据恢复”"},
      {"both_gone.sql", "DELETE FROM sys_menu WHERE menu_id IN (5, 502)", "“数据维护”“数据恢复”"},
  };
  for (const auto& c : cases)
    Candidate(c.name, c.sql + std::string("; UPDATE sys_menu SET menu_name = '改过的名' WHERE menu_id = 501"));
  Candidate("untouched.sql", "");
  for (const auto& c : cases) {
    auto reply = Restore(c.name);
    EXPECT_EQ(reply["msg"],
              "数据库恢复成功；备份中的菜单" + c.putBack + "已停用或缺失，已按初始设置恢复，以便仍能进入数据恢复页面")
        << c.name;
    ExpectEveryWriteWorks(c.name);
    // Only the way to the page is put back; the rest stays as the backup holds it.
    EXPECT_EQ(Number("SELECT count(*) FROM sys_menu WHERE menu_id = 501 AND menu_name = '改过的名'"), 1) << c.name;
  }
  EXPECT_EQ(Restore("untouched.sql")["msg"], "数据库恢复成功");
}

// A copy of a database in use whose latest rows lie only in its log beside it.
TEST_F(RestoreCandidatesTest, ABackupWithItsLogBesideItIsNoBackup) {
  const std::string live = (Dir() / Candidate("source.sql", "")).string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(live.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                         "INSERT INTO contract (htbh) VALUES ('ONLY-IN-LOG');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  fs::copy_file(live, Dir() / "pair.sql");
  fs::copy_file(live + "-wal", Dir() / "pair.sql-wal");
  sqlite3_close(db);
  ASSERT_GT(fs::file_size(Dir() / "pair.sql-wal"), 0u);
  const std::string refusal = "备份文件不完整：旁边的日志文件 pair.sql-wal 中还有未写入的数据，不能作为备份使用";
  Exec("INSERT INTO sys_role (role_name, role_sort, status) VALUES ('在用', 2, '0')");
  const auto files = Files();

  EXPECT_EQ(Restore("pair.sql"), json({{"code", 500}, {"msg", refusal}}));
  EXPECT_EQ(Roles("在用"), 1);
  EXPECT_EQ(Files(), files);
  // Listed, both of them, and neither as a backup.
  auto list = CallJson("GET", "/api/database/backup/getBackFiles")["data"];
  std::map<std::string, bool> valid;
  for (const auto& f : list) valid[f["filename"]] = f["valid"];
  EXPECT_EQ(valid.at("pair.sql"), false);
  EXPECT_EQ(valid.at("pair.sql-wal"), false);
  EXPECT_EQ(valid.at("source.sql"), true);
  // Nor is it taken in by an import.
  testing::TempDir elsewhere;
  const fs::path outside = elsewhere.path() / "pair.sql";
  fs::copy_file(Dir() / "pair.sql", outside);
  fs::copy_file(Dir() / "pair.sql-wal", elsewhere.path() / "pair.sql-wal");
  auto imported = service::database::NewDatabaseBackupService().ImportBackupFile(outside.string());
  ASSERT_FALSE(imported);
  EXPECT_EQ(imported.error(), refusal);
  EXPECT_EQ(Files(), files);
  // Once the log is empty the file is whole by itself.
  fs::resize_file(Dir() / "pair.sql-wal", 0);
  EXPECT_EQ(Restore("pair.sql")["code"], 200);
}

}  // namespace
}  // namespace cv::controller::database
