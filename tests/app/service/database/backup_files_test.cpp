#include "app/service/database/backup_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "config/config.h"

namespace fs = std::filesystem;

namespace cv::service::database {
namespace {

const std::string kSqliteBytes = std::string("SQLite format 3\0", 16) + "rest of the pages";

class BackupFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/backup_files_test.XXXXXX";
    root_ = mkdtemp(tmpl);
    cv::config::InitConfigAt(root_.string());
    backup_ = BackupDir();
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root_;
  fs::path backup_;
};

TEST_F(BackupFilesTest, BackupDirIsTheUploadFolderJoinedWithBackup) {
  EXPECT_EQ(fs::path(BackupDir()), fs::path(cv::config::AppConfig().Cvsoft.UpFilesPath) / "backup");
  EXPECT_FALSE(fs::exists(backup_));  // a path only
}

TEST_F(BackupFilesTest, ImportRefusesWhatIsNoSqliteFile) {
  write(root_ / "small.sql", "SQLite format");
  write(root_ / "text.sql", "this is plain text, not a db");
  fs::create_directories(root_ / "folder.sql");
  const struct {
    std::string path, message;
  } cases[] = {
      {"", "未选择要导入的备份文件"},
      {(root_ / "missing.sql").string(), "打开备份文件失败"},
      {(root_ / "folder.sql").string(), "打开备份文件失败"},
      {(root_ / "small.sql").string(), "备份文件不是有效的 SQLite 数据库文件（文件过小）"},
      {(root_ / "text.sql").string(), "备份文件不是有效的 SQLite 数据库文件"},
  };
  for (const auto& c : cases) {
    auto result = ImportBackupFile(c.path);
    ASSERT_FALSE(result.ok()) << c.path;
    EXPECT_EQ(result.error(), c.message) << c.path;
  }
  EXPECT_FALSE(fs::exists(backup_));
}

TEST_F(BackupFilesTest, ImportCopiesUnderTheFirstFreeNameAndNeverReplacesABackup) {
  auto source = write(root_ / "picked" / "db.sql", kSqliteBytes);
  auto first = ImportBackupFile(source.string());
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(*first, "db.sql");
  EXPECT_EQ(read(backup_ / "db.sql"), kSqliteBytes);
  EXPECT_EQ(read(source), kSqliteBytes);

  auto second = ImportBackupFile(source.string());
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, "db_1.sql");

  // Fill the names up to db_998: the next is db_999, and past that the count goes on
  // instead of overwriting db.sql.
  for (int n = 2; n <= 998; ++n) write(backup_ / ("db_" + std::to_string(n) + ".sql"), "old");
  EXPECT_EQ(*ImportBackupFile(source.string()), "db_999.sql");
  EXPECT_EQ(*ImportBackupFile(source.string()), "db_1000.sql");
  EXPECT_EQ(read(backup_ / "db_500.sql"), "old");
  EXPECT_EQ(read(backup_ / "db.sql"), kSqliteBytes);
  for (auto& e : fs::directory_iterator(backup_))
    EXPECT_NE(e.path().extension(), ".part") << e.path();
}

TEST_F(BackupFilesTest, ImportOfAFileAlreadyInTheBackupFolderCopiesNothing) {
  auto inside = write(backup_ / "kept.sql", kSqliteBytes);
  fs::create_directory_symlink(backup_, root_ / "link");
  for (const auto& path : {inside, root_ / "link" / "kept.sql", backup_ / "." / "kept.sql"}) {
    auto result = ImportBackupFile(path.string());
    ASSERT_TRUE(result.ok()) << path;
    EXPECT_EQ(*result, "kept.sql");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(backup_), {}), 1);

  // Another folder whose name differs only in case is another folder here.
  auto other = write(root_ / "upFiles" / "BACKUP" / "kept.sql", kSqliteBytes);
  EXPECT_EQ(*ImportBackupFile(other.string()), "kept_1.sql");
}

TEST_F(BackupFilesTest, ImportReportsABackupFolderThatCannotBeMade) {
  auto source = write(root_ / "db.sql", kSqliteBytes);
  fs::remove_all(cv::config::AppConfig().Cvsoft.UpFilesPath);
  write(cv::config::AppConfig().Cvsoft.UpFilesPath, "a file where the folder should be");
  auto result = ImportBackupFile(source.string());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().rfind("创建备份目录失败：", 0), 0u) << result.error();
}

TEST_F(BackupFilesTest, ExportRefusals) {
  write(backup_ / "b.sql", kSqliteBytes);
  const std::string target = (root_ / "out.sql").string();
  const struct {
    std::string name, target, message;
  } cases[] = {
      {"", target, "备份文件名不能为空"},
      {"b.sql", "", "未选择保存位置"},
      {"../nope.sql", target, "备份文件不存在：../nope.sql"},
      {"..", target, "备份文件不存在：.."},
      {"b.sql", (backup_ / "b.sql").string(), "保存位置与备份文件相同，请选择其它位置"},
      {"b.sql", (backup_ / "." / "b.sql").string(), "保存位置与备份文件相同，请选择其它位置"},
  };
  for (const auto& c : cases) {
    auto status = ExportBackupFile(c.name, c.target);
    ASSERT_FALSE(status.ok()) << c.name << " -> " << c.target;
    EXPECT_EQ(status.message(), c.message);
  }
  EXPECT_EQ(read(backup_ / "b.sql"), kSqliteBytes);
  EXPECT_FALSE(fs::exists(target));

  auto failed = ExportBackupFile("b.sql", (root_ / "no" / "such" / "dir.sql").string());
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.message().rfind("导出备份文件失败：", 0), 0u) << failed.message();
}

TEST_F(BackupFilesTest, ExportCopiesByLastElementAndReplacesTheTarget) {
  write(backup_ / "b.sql", kSqliteBytes);
  auto target = write(root_ / "out.sql", "older content that is longer than the backup itself");
  for (const std::string name : {"b.sql", "../../elsewhere/b.sql", "x\\y\\b.sql"}) {
    ASSERT_TRUE(ExportBackupFile(name, target.string()).ok()) << name;
    EXPECT_EQ(read(target), kSqliteBytes);
  }
}

}  // namespace
}  // namespace cv::service::database
