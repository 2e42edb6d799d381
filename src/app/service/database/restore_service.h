#pragma once
// Restore: a backup of the backup folder replaces the live database while the program runs.
#include <string>

#include "framework/result.h"

namespace cv::service::database {

class DatabaseRestoreService {
 public:
  // Replaces the live database by the backup `name` and returns the name of the safety
  // backup made of the data just before. The backup is first copied beside the database,
  // synced and checked read-only (CheckRestoreCandidate: whole, and a database of this
  // system that brings no code of its own), then opened once as the live file will be. Only
  // then is the maintenance flag set, the requests in flight and the login-log writes
  // waited out, and under the connection lock the safety backup made (under a name of its
  // own, never replacing a file) and the copy renamed over the live file. Every refusal before the rename leaves the
  // live database untouched and open; the maintenance flag is cleared on every path. One restore runs at a time;
  // another is refused with "数据库正在维护中（正在恢复数据），请稍候再试". Errors: "备份文件名不能为空",
  // "备份文件名不合法", "备份文件不存在: %s", the messages of CheckSqliteFile, the messages of CheckRestoreCandidate,
  // "备份文件已损坏，无法恢复：%v", "恢复数据库失败: %v", "恢复前自动备份当前数据失败，已取消恢复：%v",
  // "关闭数据库连接失败: %v", "重新连接数据库失败: %v" (then no database is open and every request fails).
  Result<std::string> RestoreDatabase(const std::string& name) const;
};

}  // namespace cv::service::database
