#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/service/database/restored_file.h"
#include "support/free_port.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace cv::service::database {
namespace {

namespace fs = std::filesystem;

void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// Each index's name and statement, and the schema's version, as the file holds them.
struct Schema {
  std::map<std::string, std::string> indexes;
  std::string version;
};

Schema SchemaOf(const std::string& path) {
  Schema schema;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  auto each = [](void* out, int, char** cells, char**) {
    static_cast<Schema*>(out)->indexes[cells[0]] = cells[1];
    return 0;
  };
  EXPECT_EQ(sqlite3_exec(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", each,
                         &schema, nullptr),
            SQLITE_OK);
  auto version = [](void* out, int, char** cells, char**) {
    static_cast<Schema*>(out)->version = cells[0];
    return 0;
  };
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA schema_version", version, &schema, nullptr), SQLITE_OK);
  sqlite3_close(db);
  return schema;
}

// Starts the built program on the database in `dir`, waits until it listens, and stops it
// again; checks that it listened and returns all it wrote.
std::string StartAndStop(const testing::TempDir& dir) {
  const int port = testing::FreePort();
  const fs::path exe = dir.path() / "cvcontract";
  fs::copy_file(std::string(CV_BUILD_DIR) + "/app/cvcontract", exe);
  const std::string run = "./cvcontract --headless --port " + std::to_string(port) +
                          " > out.txt 2>&1 & pid=$!; "
                          "for i in $(seq 200); do grep -q 'http://127.0.0.1' out.txt && break; sleep 0.05; done; "
                          "kill $pid; wait $pid; cat out.txt";
  std::string out = testing::RunCommand("cd '" + dir.path().string() + "' && { " + run + "; }").out;
  EXPECT_NE(out.find("http://127.0.0.1:"), std::string::npos) << out;
  return out;
}

constexpr const char* kEarlierHtbh = "CREATE INDEX idx_payment_history_htbh ON payment_history (htbh)";
constexpr const char* kSinceDropped = "CREATE INDEX idx_contract_end_order ON contract (end_date)";
constexpr const char* kPlainUserName = "CREATE INDEX idx_sys_user_user_name ON sys_user (user_name)";

// An earlier build's file lacks the indexes added since and may hold others of its own:
// the missing ones are made at start-up, and what the file has stays as it is.
TEST(ShippedIndexesTest, AFileOfAnEarlierBuildGetsTheMissingOnesAtStartUp) {
  testing::TempDir dir;
  const std::string path = dir.CopySeedDb();
  const Schema shipped = SchemaOf(path);
  RunSql(path, std::string("DROP INDEX idx_payment_history_sfbh; DROP INDEX idx_contract_department;"
                           "DROP INDEX idx_contract_claim_spbh; DROP INDEX idx_payment_history_htbh;"
                           "DROP INDEX idx_contract_salesperson_sums;") +
                   kEarlierHtbh + ";" + kSinceDropped);

  StartAndStop(dir);
  auto expected = shipped.indexes;
  expected["idx_contract_end_order"] = kSinceDropped;
  EXPECT_EQ(SchemaOf(path).indexes, expected);
}

// With every shipped index there, the open changes nothing of the schema.
TEST(ShippedIndexesTest, AFileWithAllOfThemIsLeftAsItIs) {
  testing::TempDir dir;
  const std::string path = dir.CopySeedDb();
  const Schema before = SchemaOf(path);
  StartAndStop(dir);
  const Schema after = SchemaOf(path);
  EXPECT_EQ(after.indexes, before.indexes);
  EXPECT_EQ(after.version, before.version);
}

// Two accounts of one name break the unique index on user names: the program starts with
// the file's own index of that name, says so, and makes the other missing ones.
TEST(ShippedIndexesTest, AnIndexThatCannotBeBuiltDoesNotStopTheStart) {
  testing::TempDir dir;
  const std::string path = dir.CopySeedDb();
  const Schema shipped = SchemaOf(path);
  RunSql(path, std::string("DROP INDEX idx_sys_user_user_name; DROP INDEX idx_contract_department;") + kPlainUserName +
                   "; INSERT INTO sys_user (user_name, nick_name) VALUES ('admin', 'second')");

  const std::string out = StartAndStop(dir);
  EXPECT_NE(out.find("未能建立索引 idx_sys_user_user_name"), std::string::npos) << out;
  auto expected = shipped.indexes;
  expected["idx_sys_user_user_name"] = kPlainUserName;
  EXPECT_EQ(SchemaOf(path).indexes, expected);
}

// A backup of an earlier build comes back with every shipped index, in its shipped form.
TEST(ShippedIndexesTest, ARestoredBackupOfAnEarlierBuildHasThemAll) {
  testing::TempDir dir;
  const std::string backup = dir.CopySeedDb("backup.db");
  const Schema shipped = SchemaOf(backup);
  RunSql(backup,
         std::string("DROP INDEX idx_payment_history_sfbh; DROP INDEX idx_payment_history_htbh;") + kEarlierHtbh);
  const std::string target = dir / "restored.db";
  ASSERT_TRUE(BuildRestoredFile(backup, target).ok());
  EXPECT_EQ(SchemaOf(target).indexes, shipped.indexes);
}

}  // namespace
}  // namespace cv::service::database
