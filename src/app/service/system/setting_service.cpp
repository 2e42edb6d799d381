/*
 * Reads and writes one settings record, the first row by id, which FirstRow hands to the three
 * public methods. A missing row arrives there as a record with Id 0, not as an error, and each
 * method decides what that means: GetInfo shows built-in values, Save inserts,
 * ClearBackgroundImage refuses. Each of them works on one connection inside DB.Run. The background
 * picture is a file beside the row, so clearing it changes the row first and then calls
 * deleteBgFile.
 */
#include "app/service/system/setting_service.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/model/system/base_set.h"
#include "common/utils/safe_path.h"
#include "config/config.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::system {

namespace fs = std::filesystem;
using model::system::BaseSet;

SystemSettingService NewSystemSettingService() { return SystemSettingService(dal::AppDB()); }

// What the pages get while no settings row exists.
static BaseSet BuiltInSettings() {
  // Fields not named here keep what BaseSet starts with. A first Save does not begin from these
  // values but from FirstRow's empty record.
  BaseSet s;
  s.Id = 1;
  s.PartnerLeftWidth = 16;
  s.WldwIdLength = 4;
  s.HtidAdd = s.SfkidAdd = s.HtbgidAdd = s.HtwyidAdd = s.HtspidAdd = true;
  s.HttxDays = 10;
  s.IsReminderLoginfo = true;
  s.LoginfoNumber = 50;
  s.IsReminderOperinfo = true;
  s.OperNumber = 50;
  return s;
}

// Callers test the result for a failed read first, and only then Id for absence.
static Result<BaseSet> FirstRow(dal::Conn& c) { return dal::Query<BaseSet>().Order("id").First(c); }

// The table name is pasted into the SQL, since a placeholder cannot stand for one, so pass fixed
// literals.
static int64_t CountRows(dal::Conn& c, const char* table) {
  auto n = c.Scalar(std::string("SELECT count(*) FROM ") + table);
  return n && std::holds_alternative<int64_t>(*n) ? std::get<int64_t>(*n) : 0;
}

Result<nlohmann::json> SystemSettingService::GetInfo() const {
  return DB.Run([&](dal::Conn& c) -> Result<nlohmann::json> {
    auto row = FirstRow(c);
    if (!row) return row.status();
    nlohmann::json info = dal::ToJson(row->Id == 0 ? BuiltInSettings() : *row);
    info["logininforCount"] = CountRows(c, "sys_logininfor");
    info["operlogCount"] = CountRows(c, "sys_oper_log");
    return info;
  });
}

Status SystemSettingService::Save(const dto::system::SaveRequest& r) const {
  return DB.Run([&](dal::Conn& c) -> Status {
    auto row = FirstRow(c);
    if (!row) return row.status();
    BaseSet s = *row;
    s.PartnerLeftWidth = r.PartnerLeftWidth;
    s.WldwIdLength = r.WldwidLength;
    s.WldwIdIsAdd = r.WldwidIsAdd;
    s.HtidAdd = r.HtidAdd;
    s.SfkidAdd = r.SfkidAdd;
    s.HtbgidAdd = r.HtbgidAdd;
    s.HtwyidAdd = r.HtwyidAdd;
    s.HtspidAdd = r.HtspidAdd;
    s.HttxAlert = r.HttxAlert;
    s.HttxDays = r.HttxDays;
    s.IsNickName = r.IsNickName;
    s.IsPic = r.IsPic;
    s.BackgroundPicurl = r.BackgroundPicurl;
    s.IsReminderLoginfo = r.IsReminderLoginfo;
    s.LoginfoNumber = r.LoginfoNumber;
    s.IsReminderOperinfo = r.IsReminderOperinfo;
    s.OperNumber = r.OperNumber;
    if (s.Id == 0) {
      auto id = dal::Insert(c, s);
      return id ? Status::Ok() : id.status();
    }
    // A field assigned above reaches an existing row only if its column is listed here too.
    auto n = dal::UpdateColumns(
        c, s,
        {"partner_left_width", "wldwid_length", "wldwid_is_add", "htid_add", "sfkid_add", "htbgid_add", "htwyid_add",
         "htspid_add", "httx_alert", "httx_days", "is_nick_name", "isPic", "background_picurl", "is_reminder_loginfo",
         "loginfo_number", "is_reminder_operinfo", "oper_number"});
    return n ? Status::Ok() : n.status();
  });
}

Status SystemSettingService::ClearBackgroundImage() const {
  return DB.Run([&](dal::Conn& c) -> Status {
    auto row = FirstRow(c);
    if (!row) return row.status();
    if (row->Id == 0) return Status::Error("设置记录不存在");
    auto n = dal::Query<BaseSet>().Where("id = ?", {row->Id}).Update(c, {{"background_picurl", std::string()}});
    if (!n) return n.status();
    // Only once the row no longer names it: a failed update keeps a picture that exists.
    if (!row->BackgroundPicurl.empty()) deleteBgFile(row->BackgroundPicurl);
    return Status::Ok();
  });
}

void deleteBgFile(const std::string& address) {
  std::string_view rest = address;
  // Besides skipping blank addresses, this keeps front() below from being called on an empty view.
  if (rest.find_first_not_of(" \t\r\n") == std::string_view::npos) return;
  if (rest.front() == '/') rest.remove_prefix(1);
  fs::path upload = config::AppConfig().Cvsoft.UpFilesPath;
  // With an upload path of "/data/up" the prefix is "up/background/", so "/up/background/a.png"
  // leaves "a.png" to join to the folder.
  std::string prefix = upload.filename().string() + "/background/";
  if (rest.substr(0, prefix.size()) != prefix) return;
  fs::path folder = upload / "background";
  auto file = utils::SafeJoin(folder, rest.substr(prefix.size()));
  std::error_code ec;
  // The error_code forms report failure through ec instead of throwing.
  if (file && fs::is_regular_file(*file, ec)) fs::remove(*file, ec);
}

}  // namespace cv::service::system
