#include "app/service/database/restore_service.h"

#include <sqlite3.h>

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
// system. The copy is ours alone, so it is opened read-write (a read-only open of a WAL
// file needs its -shm).
Status checkCopy(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  auto single = [&](const char* sql, std::string* out) -> Status {
    sqlite3_stmt* st = nullptr;
    Status s = Status::Ok();
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      s = Status::Error(sqlite3_errmsg(db));
    } else if (int step = sqlite3_step(st); step == SQLITE_ROW) {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      *out = text ? text : "";
    } else if (step != SQLITE_DONE) {
      s = Status::Error(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    return s;
  };
  Status s = Status::Ok();
  std::string quick, users;
  if (rc != SQLITE_OK) {
    s = Status::Error("备份文件已损坏，无法恢复：" + std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
  } else if (auto q = single("PRAGMA quick_check", &quick); !q || quick != "ok") {
    s = Status::Error("备份文件已损坏，无法恢复：" + (q ? quick : q.message()));
  } else if (auto u = single("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'sys_user'", &users);
             !u) {
    s = Status::Error("备份文件已损坏，无法恢复：" + u.message());
  } else if (users.empty()) {
    s = Status::Error("备份文件中没有用户表（sys_user），不是本系统的数据库");
  }
  sqlite3_close_v2(db);
  return s;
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
  bool safetyMade = false;
  Status swapped = Status::Ok();
  auto& db = dal::AppDB();
  Status result = db.Replace(
      [&](dal::Conn&) -> Status {
        // Under the same lock as the swap: no write lands between this copy and the swap.
        auto made = DatabaseBackupService(db).CreateBackupAs(kPreRestorePrefix);
        if (!made) return Status::Error("恢复前自动备份当前数据失败，已取消恢复：" + made.error());
        safety = *made;
        safetyMade = true;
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
    if (!safetyMade || !swapped) return result;
    // The checkpoint or the reopen failed.
    if (db.IsOpen()) return Status::Error("关闭数据库连接失败: " + result.message());
    return Status::Error("重新连接数据库失败: " + result.message());
  }
  return safety;
}

}  // namespace cv::service::database
