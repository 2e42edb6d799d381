#pragma once
// Backups: whole copies of the live database in the backup folder, made by hand, by the
// schedule and before every restore; their listing, removal, import and export; and the
// last backup time in the settings row.
//
// Invariant: a file under a backup's name in the backup folder is always a complete
// database. Every copy is written under a temporary name, synced and then renamed into
// place under a name that no file has: no backup or import ever replaces a file.
#include <cstdint>
#include <string>
#include <vector>

#include "app/model/system/base_set.h"
#include "framework/datetime/datetime.h"
#include "framework/result.h"

namespace cv::dal {
class Database;
}

namespace cv::service::database {

// One file of the backup folder as the backup pages list it.
struct BackupFileInfo {
  std::string Id;  // the place in the sorted list, from "0"
  std::string Filename;
  int64_t Size = 0;
  std::string SizeText;
  std::string Time;  // yyyy-mm-dd hh:mm:ss
  bool Valid = false;

  static const dal::Fields<BackupFileInfo>& fields();
};

struct BackupPathInfo {
  std::string DbPath;
  int64_t DbSize = 0;
  std::string DbSizeText;
  std::string BackupDir;
  int64_t BackupCount = 0;

  static const dal::Fields<BackupPathInfo>& fields();
};

inline constexpr const char* kPreRestorePrefix = "恢复前自动备份_";
// The restore's copy of the backup and the file it builds from it lie beside the live file
// under its name and these suffixes.
inline constexpr const char* kRestoreCandidateSuffix = ".candidate";
inline constexpr const char* kRestoreCopySuffix = ".restoring";

class DatabaseBackupService {
 public:
  explicit DatabaseBackupService(dal::Database& db) : DB(db) {}

  // Copies the live database into the backup folder (made when missing) as prefix +
  // yyyy-mm-dd_hhmmss + ".sql", or the first free of its numbered forms (stem_1.sql ...
  // stem_999.sql) when that is taken, and returns the name it got; nothing is replaced. With
  // the empty prefix the last backup time becomes the start of the copy once the file is in
  // place (so the copy holds the time before it; a failed copy leaves the time as it was);
  // with a prefix the time is not touched. A copy that succeeded
  // while the time mark failed returns "备份成功，但更新备份时间失败：%v". Errors:
  // "创建备份目录失败：%v", "执行备份失败：%v".
  Result<std::string> CreateBackupAs(const std::string& prefix) const;
  Result<std::string> CreateBackup() const { return CreateBackupAs(""); }

  // Every file of the backup folder, newest first (equal times by name); the time comes
  // from the name when it ends in one, else from the file. A missing folder is an empty
  // list.
  Result<std::vector<BackupFileInfo>> GetBackupFiles() const;
  // The database file and the backup folder; never fails.
  BackupPathInfo GetBackupPathInfo() const;
  // Removes the named backups and returns how many were removed. Names that are not a
  // bare file name are skipped and not counted, and so are folders and missing files.
  // Error: "删除备份文件 %s 失败：%v" (files removed before it stay removed).
  Result<int64_t> DeleteBackupFiles(const std::vector<std::string>& names) const;
  // Copies the database file at `path` into the backup folder and returns its name there:
  // its own name, or stem_1.ext ... stem_999.ext when that is taken; a file already in
  // the folder is not copied. Errors: "未选择要导入的备份文件", the messages of
  // CheckSqliteFile, "创建备份目录失败：%v", "导入备份文件失败：%v" (also when all 999
  // numbered names are taken).
  Result<std::string> ImportBackupFile(const std::string& path) const;
  // Copies the backup `name` to `target`, replacing a file there. Errors: "备份文件名不能为
  // 空", "未选择保存位置", "备份文件不存在：" + name, "保存位置与备份文件相同，请选择其它位置",
  // "不能覆盖正在使用的数据库文件，请选择其它位置" (the live file, its -wal or -shm),
  // "导出备份文件失败：%v".
  Status ExportBackupFile(const std::string& name, const std::string& target) const;

  // The first settings row by id; an empty record (id 0) when there is none.
  Result<model::system::BaseSet> GetBaseSetParameters() const;
  // Writes `t` as the last backup time of the settings row, inserting a row when none.
  Status UpdateLastBackupDateTime(const datetime::Datetime& t) const;

  // Stores the schedule's five columns in the settings row (inserting a row of only them
  // when there is none); restarts nothing.
  Status SaveAutoBackupParameters(bool daily, bool weekly, const std::string& dayTime, const std::string& weekday,
                                  const std::string& weekTime) const;
  // (Re)starts the schedule task: it checks at the start of every minute. Never fails.
  void InitAutoBackup() const;
  // Stops the task and waits for a check that is running to finish.
  void StopAutoBackup() const;
  // One check at `now`: backs up when the schedule is due at that minute and the last
  // backup is 60 s or more before it; nothing while a restore runs or no database is open.
  void checkAndBackup(const datetime::Datetime& now) const;

  dal::Database& DB;
};

// A service over the process-wide database.
DatabaseBackupService NewDatabaseBackupService();

// The backup folder: the upload folder joined with "backup". A path only; nothing is made.
std::string BackupDir();

// Removes what copies cut off halfway (the program killed) left behind: the unfinished
// files ending in ".part" (and their "-journal") in the backup folder, and the restore's
// two files beside the database. Call at start-up, before any backup or restore can run.
void RemoveUnfinishedCopies();

// The one checked join for backup names: `name` is not empty, ".", ".." and holds no "/",
// "\" or ":", and the path (symlinks resolved) lies directly in the backup folder. Returns
// the folder joined with the name. Error: "备份文件名不合法".
Result<std::string> BackupFilePath(const std::string& name);

// Whether the file at `path` holds at least 16 bytes starting with "SQLite format 3" and
// has no log beside it that holds data (a "-wal" file that is not empty: the file alone is
// then not the whole database). Errors: "打开备份文件失败", "备份文件不是有效的 SQLite 数据库文件
// （文件过小）", "备份文件不是有效的 SQLite 数据库文件", "备份文件不完整：旁边的日志文件 %s 中还有
// 未写入的数据，不能作为备份使用" (the log's file name).
Status CheckSqliteFile(const std::string& path);

// "%d B" below 1024, else "%.2f" in KB, MB, GB or TB.
std::string FormatSize(int64_t bytes);

// Whether the schedule is due at `now`'s minute (exact text comparisons; weekday "1" is
// Sunday).
bool shouldBackup(const model::system::BaseSet& schedule, const datetime::Datetime& now);

}  // namespace cv::service::database
