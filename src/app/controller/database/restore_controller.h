#pragma once
// The restore route, PUT "/api/database/restore/databaseRestore".
namespace cv::http {
class Context;
}

namespace cv::controller::database {

class DatabaseRestoreController {
 public:
  // {"filename"}: restores that backup; the plain reply {"code": 200, "data":
  // {"preBackupFile"}, "msg": "数据库恢复成功"}. Errors in the envelope: "参数错误",
  // "备份文件名不能为空", the restore's.
  void DatabaseRestore(http::Context& ctx) const;
};

}  // namespace cv::controller::database
