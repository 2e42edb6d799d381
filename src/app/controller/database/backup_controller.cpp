/*
 * Answers the backup page's requests: each handler makes a new backup service, calls it and turns
 * the result into a reply. Results carry either a value or an error, so each handler that can fail
 * tests the result before using it. Data goes out through ReplyPlain; most failures go through
 * Fail, but the two settings reads report theirs through ReplyPlain with code 500. The only
 * handler that touches the running schedule is SaveAutoBackupParameters, where the order of calls
 * matters.
 */
#include "app/controller/database/backup_controller.h"

#include "app/controller/database/plain_reply.h"
#include "app/dto/database/backup_requests.h"
#include "app/service/database/backup_service.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::database {

using nlohmann::json;
using service::database::NewDatabaseBackupService;

void DatabaseBackupController::GetLastBackupDateTime(http::Context& ctx) const {
  auto row = NewDatabaseBackupService().GetBaseSetParameters();
  // Starts as JSON null and is replaced only when the row was read and its date is set, so a
  // failed read and a database never backed up give the same answer.
  json last = nullptr;
  if (row && !row->LastBackDate.IsZero()) last = row->LastBackDate.Format();
  ReplyPlain(ctx, 200, {{"lastBackDate", last}}, "success");
}

void DatabaseBackupController::GetBackupFiles(http::Context& ctx) const {
  auto files = NewDatabaseBackupService().GetBackupFiles();
  if (!files) return Fail(ctx, "获取备份文件列表失败");
  json list = json::array();
  for (const auto& f : *files) list.push_back(dal::ToJson(f));
  ReplyPlain(ctx, 200, std::move(list), "success");
}

void DatabaseBackupController::GetAutoBackupParameters(http::Context& ctx) const {
  auto row = NewDatabaseBackupService().GetBaseSetParameters();
  if (!row) return ReplyPlain(ctx, 500, nullptr, row.error());
  ReplyPlain(ctx, 200,
             {{"IsAutoBackEveryDay", row->IsAutoBackEveryDay},
              {"IsAutoBackEveryWeek", row->IsAutoBackEveryWeek},
              {"TimeOfEveryDayBackup", row->TimeOfEveryDayBackup},
              {"TimeOfEveryWeekBackup", row->TimeOfEveryWeekBackup},
              {"WeekOfEveryWeekBackup", row->WeekOfEveryWeekBackup}},
             "success");
}

void DatabaseBackupController::GetBaseSet(http::Context& ctx) const {
  auto row = NewDatabaseBackupService().GetBaseSetParameters();
  if (!row) return ReplyPlain(ctx, 500, nullptr, row.error());
  ReplyPlain(ctx, 200, dal::ToJson(*row), "success");
}

void DatabaseBackupController::StartBackup(http::Context& ctx) const {
  auto name = NewDatabaseBackupService().CreateBackup();
  if (!name) return Fail(ctx, name.error());
  ReplyPlain(ctx, 200, {{"fileName", *name}}, "数据库备份成功");
}

void DatabaseBackupController::SaveAutoBackupParameters(http::Context& ctx) const {
  dto::database::AutoBackupRequest r;
  if (auto s = http::Bind(ctx, r); !s) return Fail(ctx, s.message());
  auto service = NewDatabaseBackupService();
  // The schedule is stored before the task is touched: a refused save returns here and the running
  // task keeps its old times.
  if (auto s =
          service.SaveAutoBackupParameters(r.IsBackupEveryday, r.IsBackupEveryWeek, r.Value1, r.WeekSelect, r.Value2);
      !s)
    return Fail(ctx, s.message());
  // The old task is stopped before the new one starts, so that the two schedules do not run side
  // by side.
  service.StopAutoBackup();
  service.InitAutoBackup();
  response::NewSuccess().Json(ctx);
}

void DatabaseBackupController::GetBackupPathInfo(http::Context& ctx) const {
  ReplyPlain(ctx, 200, dal::ToJson(NewDatabaseBackupService().GetBackupPathInfo()), "success");
}

void DatabaseBackupController::DeleteBackupFiles(http::Context& ctx) const {
  auto body = ctx.JSONBody();
  if (!body || !body->is_object()) return Fail(ctx, "参数错误");
  // The whole list is checked before anything is removed: ["a.db", 5] answers "参数错误" and a.db
  // stays. A missing or null "filenames" leaves the list empty and gets the message for an empty
  // choice instead.
  std::vector<std::string> names;
  if (auto it = body->find("filenames"); it != body->end() && !it->is_null()) {
    if (!it->is_array()) return Fail(ctx, "参数错误");
    for (const auto& name : *it) {
      if (!name.is_string()) return Fail(ctx, "参数错误");
      names.push_back(name.get<std::string>());
    }
  }
  if (names.empty()) return Fail(ctx, "请选择要删除的备份文件");
  auto deleted = NewDatabaseBackupService().DeleteBackupFiles(names);
  if (!deleted) return Fail(ctx, deleted.error());
  // The number shown is the service's count, not the number of names sent.
  ReplyPlain(ctx, 200, {{"deleted", *deleted}}, "成功删除 " + std::to_string(*deleted) + " 个备份文件");
}

}  // namespace cv::controller::database
