#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::dto::system {

// The seventeen settings the settings page saves (JSON); a missing key counts as zero,
// false or empty.
struct SaveRequest {
  int64_t PartnerLeftWidth = 0;
  int64_t WldwidLength = 0;
  bool WldwidIsAdd = false;
  bool HtidAdd = false;
  bool SfkidAdd = false;
  bool HtbgidAdd = false;
  bool HtwyidAdd = false;
  bool HtspidAdd = false;
  bool HttxAlert = false;
  int64_t HttxDays = 0;
  bool IsNickName = false;
  bool IsPic = false;
  std::string BackgroundPicurl;
  bool IsReminderLoginfo = false;
  int64_t LoginfoNumber = 0;
  bool IsReminderOperinfo = false;
  int64_t OperNumber = 0;

  static const dal::Fields<SaveRequest>& fields();
};

}  // namespace cv::dto::system
