#include "app/service/database/restore_service.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "app/service/database/backup_service.h"
#include "app/service/database/durable_file.h"
#include "app/service/database/restored_file.h"
#include "app/service/system/logininfor_writes.h"
#include "framework/dal/database.h"

namespace fs = std::filesystem;

namespace cv::service::database {

namespace {

// Opens the built file as the live file will be opened, and closes it again: a file this
// program cannot open for writing would leave no database open, now and at every start.
Status opensAsLive(const std::string& path) {
  dal::Database trial;
  if (auto s = trial.Open(path); !s) return Status::Error("恢复数据库失败: " + s.message());
  if (auto s = trial.Close(); !s) return Status::Error("恢复数据库失败: " + s.message());
  return syncFile(path);  // the open may have changed its header
}

// The flag is up from here until this goes away, on every path.
struct MaintenanceScope {
  MaintenanceScope() { dal::SetMaintenance(true); }
  ~MaintenanceScope() { dal::SetMaintenance(false); }
};

}  // namespace

Result<RestoreOutcome> DatabaseRestoreService::RestoreDatabase(const std::string& name) const {
  if (name.empty()) return Status::Error("备份文件名不能为空");
  // One restore at a time: a second one, itself a request in flight, would wait for the
  // first while the first waits for it.
  static std::mutex restoring;
  std::unique_lock one(restoring, std::try_to_lock);
  if (!one) return Status::Error("数据库正在维护中（正在恢复数据），请稍候再试");
  auto backup = BackupFilePath(name);
  if (!backup) return backup.status();
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(*backup, ec))) return Status::Error("备份文件不存在: " + name);
  if (auto s = CheckSqliteFile(*backup); !s) return s;

  const std::string live = dal::DBPath();
  if (live.empty()) return Status::Error("重新连接数据库失败: 数据库尚未初始化");
  // Both lie beside the live file, so that the rename below is atomic; the backup is read
  // from a private copy, which nobody changes while it is read.
  const std::string candidate = live + kRestoreCandidateSuffix;
  const std::string copy = live + kRestoreCopySuffix;
  removeDatabaseFile(candidate);
  if (auto s = copyFile(*backup, candidate); !s) {
    removeDatabaseFile(candidate);
    return Status::Error("恢复数据库失败: " + s.message());
  }
  auto built = BuildRestoredFile(candidate, copy);
  removeDatabaseFile(candidate);
  if (!built) return built.status();
  if (auto s = opensAsLive(copy); !s) {
    removeDatabaseFile(copy);
    return s;
  }

  MaintenanceScope maintenance;
  // Nobody else may be halfway through a sequence of statements, or write a login-log row,
  // when the file changes under them.
  dal::WaitForRequestsInFlight();
  system::DrainLoginLogWrites();

  std::string safety;
  Status swapped = Status::Ok();
  auto& db = dal::AppDB();
  Status result = db.Replace(
      [&](dal::Conn&) -> Status {
        // Under the same lock as the swap: no write lands between this copy and the swap.
        auto made = DatabaseBackupService(db).CreateBackupAs(kPreRestorePrefix);
        if (!made) return Status::Error("恢复前自动备份当前数据失败，已取消恢复：" + made.error());
        safety = *made;
        return Status::Ok();
      },
      [&](const std::string& path) -> Status {
        if (std::rename(copy.c_str(), path.c_str()) != 0) {
          swapped = Status::Error("恢复数据库失败: rename " + copy + ": " + std::strerror(errno));
          return swapped;
        }
        syncFolderOf(path);
        return Status::Ok();
      });
  if (!result) {
    removeDatabaseFile(copy);
    if (safety.empty() || !swapped) return result;
    // The checkpoint or the reopen failed.
    if (db.IsOpen()) return Status::Error("关闭数据库连接失败: " + result.message());
    return Status::Error("重新连接数据库失败: " + result.message());
  }
  return RestoreOutcome{safety, std::move(built->MenusPutBack)};
}

}  // namespace cv::service::database
