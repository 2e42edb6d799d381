/*
 * Answers the restore route: refuses an unreadable body or an empty file name, hands the name to
 * the restore service and turns its result into the plain reply. Failures leave through Fail in
 * the envelope instead.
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
  if (r.Filename.empty()) return Fail(ctx, "备份文件名不能为空");
  auto restored = service::database::DatabaseRestoreService().RestoreDatabase(r.Filename);
  if (!restored) return Fail(ctx, restored.error());
  std::string msg = "数据库恢复成功";
  // Two menus A and B put back add “A”“B” between the two fixed texts, with no separator; an empty
  // list leaves the bare success message.
  if (!restored->MenusPutBack.empty()) {
    msg += "；备份中的菜单";
    for (const auto& name : restored->MenusPutBack) msg += "“" + name + "”";
    msg += "已停用或缺失，已按初始设置恢复，以便仍能进入数据恢复页面";
  }
  ReplyPlain(ctx, 200, {{"preBackupFile", restored->PreBackupFile}}, msg);
}

}  // namespace cv::controller::database
