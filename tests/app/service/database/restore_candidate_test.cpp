/*
 * Proves that CheckRestoreCandidate leaves no trace on disk. The test makes three copies of the
 * seed database, one as it is, one in WAL mode and one with a trigger added, then takes the bytes
 * of each file and the folder's listing before the call and compares both afterwards.
 */
#include "app/service/database/restore_candidate.h"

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
  // A directory is iterated in no particular order, so two listings compare equal only once
  // sorted.
  std::sort(names.begin(), names.end());
  return names;
}

void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// The check reads the file as it lies: it neither writes the file nor makes any beside it,
// whether the file is accepted or refused, in either journal mode.
TEST(RestoreCandidateTest, TheCheckWritesNothing) {
  testing::TempDir dir;
  const std::string seed = dir.CopySeedDb("seed.db");
  const std::string wal = dir.CopySeedDb("wal.db");
  // SQLite keeps WAL mode in the file itself, so it outlasts the connection that RunSql closes.
  RunSql(wal, "PRAGMA journal_mode = WAL");
  const std::string foreign = dir.CopySeedDb("foreign.db");
  // The trigger is all that sets this copy apart from the accepted seed, so the refusal must come
  // from it.
  RunSql(foreign, "CREATE TRIGGER t AFTER INSERT ON sys_role BEGIN DELETE FROM sys_user; END");
  const struct {
    std::string path;
    bool accepted;
  } cases[] = {{seed, true}, {wal, true}, {foreign, false}};
  for (const auto& c : cases) {
    const std::string before = Bytes(c.path);
    const auto names = Names(dir.path());
    EXPECT_EQ(CheckRestoreCandidate(c.path).ok(), c.accepted) << c.path;
    EXPECT_EQ(Bytes(c.path), before) << c.path;
    EXPECT_EQ(Names(dir.path()), names) << c.path;
  }
}

}  // namespace
}  // namespace cv::service::database
