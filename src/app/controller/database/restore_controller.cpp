/*
 * Takes a backup's file name from the JSON body, has the restore service restore it and answers
 * with the file name the service returns as "preBackupFile".
 */
#include "app/controller/database/restore_controller.h"

#include "app/controller/database/plain_reply.h"
#include "app/dto/database/backup_requests.h"
#include "app/service/database/restore_service.h"
#include "framework/http/bind.h"

namespace cv::controller::database {

void DatabaseRestoreController::DatabaseRestore(http::Context& ctx) const {
  dto::database::RestoreRequest r;
  if (auto s = http::BindJSON(ctx, r); !s) return Fail(ctx, "参数错误");
  // Tested before the service is made, so an empty name starts no restore.
  if (r.Filename.empty()) return Fail(ctx, "备份文件名不能为空");
  auto safety = service::database::DatabaseRestoreService().RestoreDatabase(r.Filename);
  if (!safety) return Fail(ctx, safety.error());
  ReplyPlain(ctx, 200, {{"preBackupFile", *safety}}, "数据库恢复成功");
}

}  // namespace cv::controller::database
