#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::system {

// One login or logout event.
struct SysLogininfor {
  int64_t InfoId = 0;
  std::string UserName;
  std::string Status;  // "0" success, "1" failure
  std::string Msg;
  datetime::Datetime LoginTime;

  static constexpr const char* kTable = "sys_logininfor";
  static const dal::Fields<SysLogininfor>& fields();
};

}  // namespace cv::model::system
