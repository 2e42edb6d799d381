#pragma once
// The backup page's eight routes under "/api/database/backup". Successes answer the plain
// reply (ReplyPlain, "msg" "success" unless said otherwise); failures the envelope with
// code 500, except where said.
namespace cv::http {
class Context;
}

namespace cv::controller::database {

class DatabaseBackupController {
 public:
  // GET: "data" {"lastBackDate": yyyy-mm-dd hh:mm:ss, or null when there is none or the
  // settings row cannot be read}.
  void GetLastBackupDateTime(http::Context& ctx) const;
  // GET: "data" the backup files, newest first; "获取备份文件列表失败".
  void GetBackupFiles(http::Context& ctx) const;
  // GET: "data" {"IsAutoBackEveryDay", "IsAutoBackEveryWeek", "TimeOfEveryDayBackup",
  // "TimeOfEveryWeekBackup", "WeekOfEveryWeekBackup"}; a failed read is the plain reply
  // with code 500, "data" null and the error.
  void GetAutoBackupParameters(http::Context& ctx) const;
  // GET: "data" the settings row (an empty one with id 0 when there is none); a failed read
  // as above.
  void GetBaseSet(http::Context& ctx) const;
  // POST: backs up now; "data" {"fileName"}, "msg" "数据库备份成功".
  void StartBackup(http::Context& ctx) const;
  // POST {"isBackupEveryday", "isBackupEveryWeek", "value1", "weekSelect", "value2"}:
  // stores the schedule and restarts the task; the envelope "成功". A failed save leaves
  // the task as it was.
  void SaveAutoBackupParameters(http::Context& ctx) const;
  // GET: "data" {"dbPath", "dbSize", "dbSizeText", "backupDir", "backupCount"}.
  void GetBackupPathInfo(http::Context& ctx) const;
  // POST {"filenames": [...]}: "data" {"deleted": n}, "msg" "成功删除 n 个备份文件".
  // Errors: "参数错误", "请选择要删除的备份文件", the removal's.
  void DeleteBackupFiles(http::Context& ctx) const;
};

}  // namespace cv::controller::database
