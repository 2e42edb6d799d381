#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::system {

// The settings row; the system works on the first row by id. A new record holds zeros: the
// built-in values answered while there is no row belong to the settings service.
struct BaseSet {
  int64_t Id = 0;
  int64_t PartnerLeftWidth = 0;
  int64_t WldwIdLength = 0;
  bool WldwIdIsAdd = false;
  bool HtidAdd = false;
  bool SfkidAdd = false;
  bool HtbgidAdd = false;
  bool HtwyidAdd = false;
  bool HtspidAdd = false;
  bool HttxAlert = false;
  int64_t HttxDays = 0;
  datetime::Datetime LastBackDate;
  bool IsAutoBackEveryDay = false;
  bool IsAutoBackEveryWeek = false;
  std::string TimeOfEveryDayBackup;
  std::string TimeOfEveryWeekBackup;
  std::string WeekOfEveryWeekBackup;  // "1" Sunday to "7" Saturday
  bool IsPic = false;                 // the column is "isPic", not is_pic
  std::string BackgroundPicurl;
  bool IsNickName = false;
  bool IsReminderLoginfo = false;
  int64_t LoginfoNumber = 0;
  bool IsReminderOperinfo = false;
  int64_t OperNumber = 0;

  static constexpr const char* kTable = "baseset";
  static const dal::Fields<BaseSet>& fields();
};

}  // namespace cv::model::system
