#pragma once
#include <cstdint>
#include <string>

#include "app/dto/sorted_page_request.h"
#include "app/model/system/sys_oper_log.h"
#include "framework/dal/record.h"

namespace cv::dto::system {

// Filters of the operation-log list and export (query or form).
struct OperLogListRequest : dto::SortedPageRequest {
  std::string Title;
  std::string OperName;
  std::string BusinessType;
  std::string Status;
  std::string OperTimeBegin;
  std::string OperTimeEnd;

  static const dal::Fields<OperLogListRequest>& fields();
};

// One operation-log row of the list; the stored status travels as a number.
struct OperLogListResponse {
  int64_t OperId = 0;
  std::string Title;
  int64_t BusinessType = 0;
  std::string OperName;
  int64_t Status = 0;
  datetime::Datetime OperTime;

  static constexpr const char* kTable = model::system::SysOperLog::kTable;
  static const dal::Fields<OperLogListResponse>& fields();
};

}  // namespace cv::dto::system
