/*
 * Exercises the backup service's import, export, listing, deletion and safety backups on real
 * files in a scratch folder made anew for each test. The fixture points the configuration at that
 * folder first, and the service then finds its backup folder through the configuration. Most cases
 * use a few bytes with a SQLite header, while the safety backup and live database tests open a
 * copy of the seed database through the shared dal::AppDB() and close it again. Results are
 * checked on disk as well as in the return values, so a refusal also has to leave the files as
 * they were.
 */
#include "app/service/database/backup_service.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "config/config.h"
#include "framework/dal/database.h"
#include "support/backup_stamps.h"

namespace fs = std::filesystem;

namespace cv::service::database {
namespace {

// The explicit length of 16 keeps the NUL that ends the SQLite header; without it the literal
// would stop at 15 bytes. The whole is 33 bytes, which passes the header check but is no database
// that could be opened.
const std::string kSqliteBytes = std::string("SQLite format 3\0", 16) + "rest of the pages";

class BackupFilesTest : public ::testing::Test {
 protected:
  // mkdtemp fills in the X's in place, hence a writable array instead of a literal. BackupDir()
  // derives its path from the configuration, so it may only be asked after InitConfigAt.
  void SetUp() override {
    char tmpl[] = "/tmp/backup_files_test.XXXXXX";
    root_ = mkdtemp(tmpl);
    cv::config::InitConfigAt(root_.string());
    backup_ = BackupDir();
  }
  void TearDown() override { fs::remove_all(root_); }

  // Makes the parent folders first, because SetUp leaves the backup folder unmade. The stream is a
  // temporary, closed at the end of its statement, so the bytes are in the file when the path is
  // returned.
  fs::path write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A file that cannot be opened reads as an empty string, so comparing with non-empty content
  // also proves that the file exists.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path root_;
  fs::path backup_;
  // Built with the fixture, before SetUp has set the configuration, so the tests count on the
  // service looking up the folder when it is called.
  DatabaseBackupService service_ = NewDatabaseBackupService();
};

TEST_F(BackupFilesTest, BackupDirIsTheUploadFolderJoinedWithBackup) {
  EXPECT_EQ(fs::path(BackupDir()), fs::path(cv::config::AppConfig().Cvsoft.UpFilesPath) / "backup");
  EXPECT_FALSE(fs::exists(backup_));  // a path only
}

TEST_F(BackupFilesTest, ImportRefusesWhatIsNoSqliteFile) {
  // 13 bytes, less than the 16-byte header, so the size check refuses it. The text file below has
  // 28 bytes and gets past that check to fail on its content.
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
    auto result = service_.ImportBackupFile(c.path);
    ASSERT_FALSE(result.ok()) << c.path;
    EXPECT_EQ(result.error(), c.message) << c.path;
  }
  // The refusals come before anything is created: a bad source must not leave even an empty backup
  // folder.
  EXPECT_FALSE(fs::exists(backup_));
}

TEST_F(BackupFilesTest, ImportCopiesUnderTheFirstFreeNameAndNeverReplacesABackup) {
  auto source = write(root_ / "picked" / "db.sql", kSqliteBytes);
  auto first = service_.ImportBackupFile(source.string());
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(*first, "db.sql");
  EXPECT_EQ(read(backup_ / "db.sql"), kSqliteBytes);
  EXPECT_EQ(read(source), kSqliteBytes);

  auto second = service_.ImportBackupFile(source.string());
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, "db_1.sql");

  // Fill the names up to db_998: the next is db_999, and past that the import fails
  // instead of overwriting any of them.
  for (int n = 2; n <= 998; ++n) write(backup_ / ("db_" + std::to_string(n) + ".sql"), "old");
  // The loop stopped at 998, so this import takes the last suffix there is and the next one finds
  // none.
  EXPECT_EQ(*service_.ImportBackupFile(source.string()), "db_999.sql");
  auto full = service_.ImportBackupFile(source.string());
  ASSERT_FALSE(full.ok());
  // rfind with position 0 tests for a prefix; the system's reason after it is left open.
  EXPECT_EQ(full.error().rfind("导入备份文件失败：", 0), 0u) << full.error();
  EXPECT_FALSE(fs::exists(backup_ / "db_1000.sql"));
  EXPECT_EQ(read(backup_ / "db_500.sql"), "old");
  EXPECT_EQ(read(backup_ / "db.sql"), kSqliteBytes);
  // No unfinished copy may stay behind, not even from the import that failed.
  for (auto& e : fs::directory_iterator(backup_)) EXPECT_NE(e.path().extension(), ".part") << e.path();
}

TEST_F(BackupFilesTest, ImportsAtTheSameMomentEachTakeANameOfTheirOwn) {
  // Large enough that a copy is still being written when another import looks for a name.
  auto source = write(root_ / "picked" / "db.sql", kSqliteBytes + std::string(1 << 20, 'x'));
  constexpr int kThreads = 6, kEach = 4;
  // Sized before the threads start, so each thread appends to its own list and no lock is needed.
  std::vector<std::vector<std::string>> names(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        auto name = service_.ImportBackupFile(source.string());
        // A failure is recorded as text in place of a name. It then fails the content check below,
        // where no file of that name is found.
        names[t].push_back(name ? *name : "failed: " + name.error());
      }
    });
  for (auto& t : threads) t.join();
  std::set<std::string> distinct;
  for (const auto& list : names) distinct.insert(list.begin(), list.end());
  // Two imports given the same name would collapse in the set and leave fewer than 6 * 4 = 24. The
  // folder count after it also catches stray files beside the 24 copies.
  EXPECT_EQ(distinct.size(), size_t(kThreads * kEach));
  EXPECT_EQ(std::distance(fs::directory_iterator(backup_), {}), kThreads * kEach);
  for (const auto& name : distinct) EXPECT_EQ(read(backup_ / name), read(source)) << name;
}

TEST_F(BackupFilesTest, ASafetyBackupNeverReplacesAFile) {
  const std::string live = (root_ / "cvcontract.db").string();
  fs::copy_file(CV_SEED_DB, live);
  ASSERT_TRUE(dal::AppDB().Open(live).ok());
  // Files under the safety names of this second and the next two.
  std::set<std::string> taken;
  // Three seconds are covered because the clock may tick between planting the files and making the
  // backup; the plain name is then still taken.
  for (const std::string& stamp : testing::StampsOfTheNextSeconds(3)) {
    const std::string name = std::string(kPreRestorePrefix) + stamp + ".sql";
    write(backup_ / name, "an earlier safety backup");
    taken.insert(name);
  }
  auto made = service_.CreateBackupAs(kPreRestorePrefix);
  auto again = service_.CreateBackupAs(kPreRestorePrefix);
  // Closed ahead of the assertions, since a failed ASSERT leaves the test at once and the database
  // would stay open on a file that TearDown removes.
  dal::AppDB().Close();
  ASSERT_TRUE(made.ok()) << made.error();
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(taken.count(*made), 0u) << *made;
  EXPECT_NE(*made, *again);
  // With the plain name occupied, the first backup must take suffix 1. The second gets another
  // suffix, or another stamp if the second has changed.
  EXPECT_TRUE(made->ends_with("_1.sql")) << *made;
  for (const auto& name : taken) EXPECT_EQ(read(backup_ / name), "an earlier safety backup") << name;
  EXPECT_TRUE(CheckSqliteFile((backup_ / *made).string()).ok());
  // Three planted files and two new backups; a leftover temporary file would make it more.
  EXPECT_EQ(std::distance(fs::directory_iterator(backup_), {}), 5);
}

TEST_F(BackupFilesTest, ImportOfAFileAlreadyInTheBackupFolderCopiesNothing) {
  auto inside = write(backup_ / "kept.sql", kSqliteBytes);
  fs::create_directory_symlink(backup_, root_ / "link");
  // The same file by its direct path, through a symlinked folder and with a "." in the path: it
  // has to be recognised by where the path leads, not by its spelling.
  for (const auto& path : {inside, root_ / "link" / "kept.sql", backup_ / "." / "kept.sql"}) {
    auto result = service_.ImportBackupFile(path.string());
    ASSERT_TRUE(result.ok()) << path;
    EXPECT_EQ(*result, "kept.sql");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(backup_), {}), 1);

  // Another folder whose name differs only in case is another folder here.
  auto other = write(root_ / "upFiles" / "BACKUP" / "kept.sql", kSqliteBytes);
  EXPECT_EQ(*service_.ImportBackupFile(other.string()), "kept_1.sql");
}

TEST_F(BackupFilesTest, ImportReportsABackupFolderThatCannotBeMade) {
  auto source = write(root_ / "db.sql", kSqliteBytes);
  fs::remove_all(cv::config::AppConfig().Cvsoft.UpFilesPath);
  // A regular file in the folder's place makes creation fail for any user, whereas removed
  // permissions would not stop root.
  write(cv::config::AppConfig().Cvsoft.UpFilesPath, "a file where the folder should be");
  auto result = service_.ImportBackupFile(source.string());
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
      {"missing.sql", target, "备份文件不存在：missing.sql"},
      {"sub/b.sql", target, "备份文件不存在：sub/b.sql"},
      {"x\\b.sql", target, "备份文件不存在：x\\b.sql"},
      {"b.sql", (backup_ / "b.sql").string(), "保存位置与备份文件相同，请选择其它位置"},
      {"b.sql", (backup_ / "." / "b.sql").string(), "保存位置与备份文件相同，请选择其它位置"},
  };
  // Names with a separator or ".." get the same answer as a missing file, with the name repeated
  // as given. The last two cases aim at the backup itself, which an export would otherwise
  // truncate while reading it.
  for (const auto& c : cases) {
    auto status = service_.ExportBackupFile(c.name, c.target);
    ASSERT_FALSE(status.ok()) << c.name << " -> " << c.target;
    EXPECT_EQ(status.message(), c.message);
  }
  EXPECT_EQ(read(backup_ / "b.sql"), kSqliteBytes);
  EXPECT_FALSE(fs::exists(target));

  // The parent folders of the target are not created for the user; the export fails instead.
  auto failed = service_.ExportBackupFile("b.sql", (root_ / "no" / "such" / "dir.sql").string());
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.message().rfind("导出备份文件失败：", 0), 0u) << failed.message();
}

TEST_F(BackupFilesTest, ExportReplacesTheTargetButNeverTheLiveDatabase) {
  write(backup_ / "b.sql", kSqliteBytes);
  // Longer than the 33 bytes exported, so a tail left from the old content would show in the
  // comparison.
  auto target = write(root_ / "out.sql", "older content that is longer than the backup itself");
  ASSERT_TRUE(service_.ExportBackupFile("b.sql", target.string()).ok());
  EXPECT_EQ(read(target), kSqliteBytes);

  const std::string live = (root_ / "cvcontract.db").string();
  fs::copy_file(CV_SEED_DB, live);
  ASSERT_TRUE(dal::AppDB().Open(live).ok());
  const std::string before = read(live);
  fs::create_symlink(live, root_ / "link.db");
  // The -wal and -shm files belong to the open SQLite database, and overwriting them could damage
  // it as much as overwriting the main file. The last two targets reach the live file by another
  // spelling and by a symlink.
  for (const std::string& t :
       {live, live + "-wal", live + "-shm", (root_ / "." / "cvcontract.db").string(), (root_ / "link.db").string()}) {
    auto status = service_.ExportBackupFile("b.sql", t);
    EXPECT_EQ(status.message(), "不能覆盖正在使用的数据库文件，请选择其它位置") << t;
  }
  dal::AppDB().Close();
  EXPECT_EQ(read(live), before);
}

TEST_F(BackupFilesTest, ListingIsNewestFirstWithTheTimeFromTheNameOrTheFile) {
  // A missing folder counts as an empty list, not as an error.
  EXPECT_TRUE(service_.GetBackupFiles()->empty());  // no folder yet
  EXPECT_EQ(service_.GetBackupPathInfo().BackupCount, 0);

  write(backup_ / "2024-03-05_081500_2.sql", kSqliteBytes);
  write(backup_ / "恢复前自动备份_2024-03-05_081500.sql", kSqliteBytes);
  write(backup_ / "2024-03-06_000000.sql", kSqliteBytes);
  write(backup_ / "short.sql", "SQLite format 3");
  write(backup_ / "2023-13-01_000000.sql", "no such month: the file's own time");
  auto notes = write(backup_ / "notes.txt", "plain text");
  fs::last_write_time(notes, fs::last_write_time(notes) - std::chrono::hours(24 * 365 * 30));
  fs::create_directories(backup_ / "folder.sql");
  fs::create_symlink(root_ / "gone.sql", backup_ / "dangling.sql");  // listed, not readable
  // One shared time an hour ahead puts these two files first and makes them tie, which shows both
  // the fallback to the file's time and the order among equals.
  const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
  fs::last_write_time(backup_ / "short.sql", later);
  fs::last_write_time(backup_ / "2023-13-01_000000.sql", later);

  auto files = service_.GetBackupFiles();
  ASSERT_TRUE(files.ok()) << files.error();
  std::vector<std::string> names, times, ids;
  std::vector<bool> valid;
  for (const auto& f : *files) {
    names.push_back(f.Filename);
    times.push_back(f.Time);
    ids.push_back(f.Id);
    valid.push_back(f.Valid);
  }
  // Equal times keep the ascending order of the names.
  EXPECT_EQ(names,
            (std::vector<std::string>{"2023-13-01_000000.sql", "short.sql", "dangling.sql", "2024-03-06_000000.sql",
                                      "2024-03-05_081500_2.sql", "恢复前自动备份_2024-03-05_081500.sql", "notes.txt"}));
  // The stamp is found despite the suffix "_2" here and the safety prefix in the next entry, so
  // 081500 reads as 08:15:00 in both.
  EXPECT_EQ(times[4], "2024-03-05 08:15:00");
  EXPECT_EQ(times[5], "2024-03-05 08:15:00");
  EXPECT_EQ(times[3], "2024-03-06 00:00:00");
  EXPECT_EQ(times[6].substr(0, 2), "19");
  // Ids are positions in the sorted list, so they belong to this listing and not to a file.
  EXPECT_EQ(ids, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(valid, (std::vector<bool>{false, false, false, true, true, true, false}));
  EXPECT_EQ((*files)[1].Size, 15);
  EXPECT_EQ((*files)[1].SizeText, "15 B");
  // Seven of the eight entries: the folder is left out although its name ends in .sql, while the
  // text file and the dangling link count.
  EXPECT_EQ(service_.GetBackupPathInfo().BackupCount, 7);
}

TEST_F(BackupFilesTest, SizesAndHeaders) {
  // Below 1024 the bytes are shown whole; above, two decimals are kept, as 1536 / 1024 = 1.50. TB
  // is the largest unit, so 2^50 bytes stay 1024 TB.
  const std::pair<int64_t, std::string> sizes[] = {{0, "0 B"},           {1023, "1023 B"},
                                                   {1024, "1.00 KB"},    {1536, "1.50 KB"},
                                                   {1048576, "1.00 MB"}, {int64_t(1) << 50, "1024.00 TB"}};
  for (const auto& [n, text] : sizes) EXPECT_EQ(FormatSize(n), text) << n;

  // 15 bytes, the header without its closing NUL, is one short of the minimum.
  write(root_ / "exact.db", "SQLite format 3");
  write(root_ / "ok.db", kSqliteBytes);
  EXPECT_EQ(CheckSqliteFile((root_ / "exact.db").string()).message(),
            "备份文件不是有效的 SQLite 数据库文件（文件过小）");
  EXPECT_TRUE(CheckSqliteFile((root_ / "ok.db").string()).ok());
  EXPECT_EQ(CheckSqliteFile((root_ / "none.db").string()).message(), "打开备份文件失败");
}

TEST_F(BackupFilesTest, DeleteActsOnBareNamesOfTheBackupFolderOnly) {
  write(backup_ / "a.sql", "a");
  // This file and c.sql really exist where the refused names point, so their survival shows that
  // the name was rejected and not merely not found.
  write(backup_ / "sub" / "b.sql", "b");
  write(root_ / "upFiles" / "c.sql", "c");
  write(root_ / "d:e.sql", "d");
  fs::create_symlink(root_ / "upFiles" / "c.sql", backup_ / "out.sql");
  auto n = service_.DeleteBackupFiles(
      {"a.sql", "sub/b.sql", "..\\c.sql", "../c.sql", "missing.sql", ".", "..", "", "sub", "d:e.sql", "out.sql"});
  ASSERT_TRUE(n.ok()) << n.error();
  // Bad and missing names are skipped without failing the call, and the result counts only the
  // files removed: one of eleven names.
  EXPECT_EQ(*n, 1);
  EXPECT_FALSE(fs::exists(backup_ / "a.sql"));
  EXPECT_TRUE(fs::exists(backup_ / "sub" / "b.sql"));
  EXPECT_TRUE(fs::exists(root_ / "upFiles" / "c.sql"));
  EXPECT_TRUE(fs::exists(root_ / "d:e.sql"));
  EXPECT_TRUE(fs::is_symlink(backup_ / "out.sql"));  // it leads out of the folder: not a backup name

  const std::string refused = "备份文件名不合法";
  for (const std::string name : {"", ".", "..", "a/b.sql", "a\\b.sql", "c:x.sql", "out.sql"})
    EXPECT_EQ(BackupFilePath(name).error(), refused) << name;
  // A valid name resolves even though no x.sql exists; finding the file is left to the caller.
  EXPECT_EQ(*BackupFilePath("x.sql"), (backup_ / "x.sql").string());
}

}  // namespace
}  // namespace cv::service::database
