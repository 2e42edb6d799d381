#pragma once
// Restore: a backup of the backup folder replaces the live database while the program runs.
#include <string>
#include <vector>

#include "framework/result.h"

namespace cv::service::database {

struct RestoreOutcome {
  std::string PreBackupFile;              // the safety backup of the data just before
  std::vector<std::string> MenusPutBack;  // see PutBackRestorePageMenus
};

class DatabaseRestoreService {
 public:
  // Replaces the live database by the data of the backup `name`. The backup is copied
  // beside the database, and from that copy, attached read-only, a new file of the shipped
  // schema is built and checked (BuildRestoredFile), then opened once as the live file will
  // be. Only then is the maintenance flag set, the requests in flight and the login-log
  // writes waited out, and under the connection lock the safety backup made (under a name
  // of its own, never replacing a file) and the new file renamed over the live file. Every
  // refusal before the rename leaves the live database untouched and open; the maintenance
  // flag is cleared on every path. One restore runs at a time; another is refused with
  // "数据库正在维护中（正在恢复数据），请稍候再试". Errors: "备份文件名不能为空", "备份文件名不合法",
  // "备份文件不存在: %s", the messages of CheckSqliteFile and of BuildRestoredFile,
  // "恢复数据库失败: %v", "恢复前自动备份当前数据失败，已取消恢复：%v", "关闭数据库连接失败: %v",
  // "重新连接数据库失败: %v" (then no database is open and every request fails).
  Result<RestoreOutcome> RestoreDatabase(const std::string& name) const;
};

}  // namespace cv::service::database
