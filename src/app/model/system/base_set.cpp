/*
 * Connects the settings record to the baseset table and to its JSON form. Each entry joins a
 * column, a JSON key and a member pointer, and every member of the record has one. The table is
 * created on the first call to fields() and shared afterwards, so callers get a reference to
 * constant data that lasts as long as the program.
 */
#include "app/model/system/base_set.h"

namespace cv::model::system {

const dal::Fields<BaseSet>& BaseSet::fields() {
  using R = BaseSet;
  // Columns are mostly snake_case and JSON keys camelCase, but neither can be derived by rule from
  // the member name: WldwIdLength is stored as wldwid_length and sent as wldwidLength, with a
  // small "id". isPic is spelled the same on both sides. Take the strings from this table when
  // writing SQL or client code.
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey},
                                {"partner_left_width", "partnerLeftWidth", &R::PartnerLeftWidth},
                                {"wldwid_length", "wldwidLength", &R::WldwIdLength},
                                {"wldwid_is_add", "wldwidIsAdd", &R::WldwIdIsAdd},
                                {"htid_add", "htidAdd", &R::HtidAdd},
                                {"sfkid_add", "sfkidAdd", &R::SfkidAdd},
                                {"htbgid_add", "htbgidAdd", &R::HtbgidAdd},
                                {"htwyid_add", "htwyidAdd", &R::HtwyidAdd},
                                {"htspid_add", "htspidAdd", &R::HtspidAdd},
                                {"httx_alert", "httxAlert", &R::HttxAlert},
                                {"httx_days", "httxDays", &R::HttxDays},
                                {"last_back_date", "lastBackDate", &R::LastBackDate},
                                {"is_auto_back_every_day", "isAutoBackEveryDay", &R::IsAutoBackEveryDay},
                                {"is_auto_back_every_week", "isAutoBackEveryWeek", &R::IsAutoBackEveryWeek},
                                {"time_of_every_day_backup", "timeOfEveryDayBackup", &R::TimeOfEveryDayBackup},
                                {"time_of_every_week_backup", "timeOfEveryWeekBackup", &R::TimeOfEveryWeekBackup},
                                {"week_of_every_week_backup", "weekOfEveryWeekBackup", &R::WeekOfEveryWeekBackup},
                                {"isPic", "isPic", &R::IsPic},
                                {"background_picurl", "backgroundPicurl", &R::BackgroundPicurl},
                                {"is_nick_name", "isNickName", &R::IsNickName},
                                {"is_reminder_loginfo", "isReminderLoginfo", &R::IsReminderLoginfo},
                                {"loginfo_number", "loginfoNumber", &R::LoginfoNumber},
                                {"is_reminder_operinfo", "isReminderOperinfo", &R::IsReminderOperinfo},
                                {"oper_number", "operNumber", &R::OperNumber}};
  return f;
}

}  // namespace cv::model::system
