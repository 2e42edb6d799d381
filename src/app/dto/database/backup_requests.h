#pragma once
// What the backup and restore pages send.
#include <string>
#include <vector>

#include "framework/dal/record.h"

namespace cv::dto::database {

// The schedule form: "value1" the daily time, "weekSelect" the weekday ("1" Sunday),
// "value2" the weekly time. A missing key is false or empty.
struct AutoBackupRequest {
  bool IsBackupEveryday = false;
  bool IsBackupEveryWeek = false;
  std::string Value1;
  std::string WeekSelect;
  std::string Value2;

  static const dal::Fields<AutoBackupRequest>& fields();
};

// {"filename": a backup of the backup folder}.
struct RestoreRequest {
  std::string Filename;

  static const dal::Fields<RestoreRequest>& fields();
};

}  // namespace cv::dto::database
