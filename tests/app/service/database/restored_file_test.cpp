#include "app/service/database/restored_file.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/temp_dir.h"

namespace cv::service::database {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// The backup is read as it lies: nothing is written to it or made beside it, whether it is
// taken or refused, in either journal mode; a refused one leaves no file at the target.
TEST(RestoredFileTest, TheBackupIsOnlyRead) {
  testing::TempDir dir, out;
  const std::string seed = dir.CopySeedDb("seed.db");
  const std::string wal = dir.CopySeedDb("wal.db");
  RunSql(wal, "PRAGMA journal_mode = WAL");
  const std::string foreign = dir.CopySeedDb("foreign.db");
  RunSql(foreign, "CREATE TRIGGER t AFTER INSERT ON sys_role BEGIN DELETE FROM sys_user; END");
  const std::string target = (out.path() / "built.db").string();
  const struct {
    std::string path;
    bool accepted;
  } cases[] = {{seed, true}, {wal, true}, {foreign, false}};
  for (const auto& c : cases) {
    const std::string before = Bytes(c.path);
    const auto names = Names(dir.path());
    EXPECT_EQ(BuildRestoredFile(c.path, target).ok(), c.accepted) << c.path;
    EXPECT_EQ(Bytes(c.path), before) << c.path;
    EXPECT_EQ(Names(dir.path()), names) << c.path;
    EXPECT_EQ(Names(out.path()), c.accepted ? std::vector<std::string>{"built.db"} : std::vector<std::string>{})
        << c.path;
  }
}

}  // namespace
}  // namespace cv::service::database
