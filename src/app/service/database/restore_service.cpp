#include "app/service/database/restore_service.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "app/service/database/backup_service.h"
#include "app/service/database/durable_file.h"
#include "app/service/system/logininfor_writes.h"
#include "framework/dal/database.h"

namespace fs = std::filesystem;

namespace cv::service::database {

namespace {

// Opens the copy on a connection of its own and checks that it is a whole database of this
// system; the connection is closed again before the copy is synced and renamed.
Status checkCopy(const std::string& path) {
  const std::string damaged = "备份文件已损坏，无法恢复：";
  dal::Database copy;
  if (auto s = copy.Open(path); !s) return Status::Error(damaged + s.message());
  auto quick = copy.Run([](dal::Conn& c) { return c.Scalar("PRAGMA quick_check"); });
  if (!quick) return Status::Error(damaged + quick.error());
  if (dal::ToText(*quick) != "ok") return Status::Error(damaged + dal::ToText(*quick));
  auto users = copy.Run([](dal::Conn& c) {
    return c.Scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'sys_user'");
  });
  if (!users) return Status::Error(damaged + users.error());
  if (dal::ToText(*users) != "1") return Status::Error("备份文件中没有用户表（sys_user），不是本系统的数据库");
  return Status::Ok();
}

// The flag is up from here until this goes away, on every path.
struct MaintenanceScope {
  MaintenanceScope() { dal::SetMaintenance(true); }
  ~MaintenanceScope() { dal::SetMaintenance(false); }
};

}  // namespace

Result<std::string> DatabaseRestoreService::RestoreDatabase(const std::string& name) const {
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
  // The copy lies beside the live file, so that the rename below is atomic.
  const std::string copy = live + kRestoreCopySuffix;
  removeDatabaseFile(copy);
  if (auto s = copyFile(*backup, copy); !s) {
    removeDatabaseFile(copy);
    return Status::Error("恢复数据库失败: " + s.message());
  }
  if (auto s = checkCopy(copy); !s) {
    removeDatabaseFile(copy);
    return s;
  }
  if (auto s = syncFile(copy); !s) {  // the check's connection may have touched it
    removeDatabaseFile(copy);
    return Status::Error("恢复数据库失败: " + s.message());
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
  return safety;
}

}  // namespace cv::service::database
