#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::system {

// One successful change, written after it.
struct SysOperLog {
  int64_t OperId = 0;
  std::string Title;
  int64_t BusinessType = 0;  // 1 add, 2 update, 3 delete, 4 grant, 5 import, 7 clean history
  std::string OperName;
  std::string Status;
  datetime::Datetime OperTime;

  static constexpr const char* kTable = "sys_oper_log";
  static const dal::Fields<SysOperLog>& fields();
};

}  // namespace cv::model::system
