#include <filesystem>
#include <system_error>

#include "app/service/database/backup_service.h"
#include "app/service/database/durable_file.h"
#include "app/service/database/free_name.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace fs = std::filesystem;

namespace cv::service::database {

using datetime::Datetime;
using model::system::BaseSet;

DatabaseBackupService NewDatabaseBackupService() { return DatabaseBackupService(dal::AppDB()); }

namespace {

Result<BaseSet> firstRow(dal::Conn& c) { return dal::Query<BaseSet>().Order("id").First(c); }

std::string nameTime(const Datetime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d%02d%02d", t.DatePart().Year(), t.DatePart().Month(),
                t.DatePart().Day(), t.Hour(), t.Minute(), t.Second());
  return text;
}

}  // namespace

Result<BaseSet> DatabaseBackupService::GetBaseSetParameters() const {
  return DB.Run([](dal::Conn& c) { return firstRow(c); });
}

Status DatabaseBackupService::UpdateLastBackupDateTime(const Datetime& t) const {
  return DB.Run([&](dal::Conn& c) -> Status {
    auto row = firstRow(c);
    if (!row) return row.status();
    if (row->Id == 0) {
      BaseSet fresh;
      fresh.LastBackDate = t;
      auto id = dal::Insert(c, fresh);
      return id ? Status::Ok() : id.status();
    }
    row->LastBackDate = t;
    auto n = dal::UpdateColumns(c, *row, {"last_back_date"});
    return n ? Status::Ok() : n.status();
  });
}

Status DatabaseBackupService::SaveAutoBackupParameters(bool daily, bool weekly, const std::string& dayTime,
                                                       const std::string& weekday, const std::string& weekTime) const {
  return DB.Run([&](dal::Conn& c) -> Status {
    auto row = firstRow(c);
    if (!row) return row.status();
    BaseSet s = row->Id == 0 ? BaseSet{} : *row;
    s.IsAutoBackEveryDay = daily;
    s.IsAutoBackEveryWeek = weekly;
    s.TimeOfEveryDayBackup = dayTime;
    s.TimeOfEveryWeekBackup = weekTime;
    s.WeekOfEveryWeekBackup = weekday;
    if (s.Id == 0) {
      auto id = dal::Insert(c, s);
      return id ? Status::Ok() : id.status();
    }
    auto n = dal::UpdateColumns(c, s,
                                {"is_auto_back_every_day", "is_auto_back_every_week", "time_of_every_day_backup",
                                 "time_of_every_week_backup", "week_of_every_week_backup"});
    return n ? Status::Ok() : n.status();
  });
}

Result<std::string> DatabaseBackupService::CreateBackupAs(const std::string& prefix) const {
  const fs::path dir = BackupDir();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Status::Error("创建备份目录失败：create " + dir.string() + ": " + ec.message());

  const Datetime started = Datetime::Now();
  const std::string name = prefix + nameTime(started) + ".sql";
  const std::string path = (dir / name).string();
  const std::string part = partPath(path);

  // The copy is made under a temporary name and named only once it is complete on disk.
  Status copied = DB.Run([&](dal::Conn& c) -> Status {
    auto r = c.Exec("VACUUM INTO ?", {part});
    return r ? Status::Ok() : r.status();
  });
  if (copied) copied = syncFile(part);
  // Never replaced: a backup may be the only place left of data cleared or restored over
  // since, even one made a moment ago.
  std::string named = name;
  if (copied) {
    auto linked = linkUnderFreeName(part, dir, name);
    if (linked) named = *linked;
    else copied = linked.status();
  }
  if (!copied) {
    std::error_code ignored;
    fs::remove(part, ignored);
    fs::remove(part + "-journal", ignored);
    return Status::Error("执行备份失败：" + copied.message());
  }
  // Only once the file is in place, so that the time always names a backup that exists (a
  // crash before leaves it as it was); the copy itself holds the time before it.
  if (prefix.empty())
    if (auto marked = UpdateLastBackupDateTime(started); !marked)
      return Status::Error("备份成功，但更新备份时间失败：" + marked.message());
  return named;
}

}  // namespace cv::service::database
