#pragma once
#include <cstdint>
#include <string>

#include "app/dto/sorted_page_request.h"
#include "app/model/system/sys_logininfor.h"
#include "framework/dal/record.h"

namespace cv::dto::system {

// Filters of the login-log list and export (query or form).
struct LogininforListRequest : dto::SortedPageRequest {
  std::string UserName;
  std::string Status;
  std::string LoginTimeBegin;
  std::string LoginTimeEnd;

  static const dal::Fields<LogininforListRequest>& fields();
};

// One login-log row of the list.
struct LogininforListResponse {
  int64_t InfoId = 0;
  std::string UserName;
  std::string Status;
  std::string Msg;
  datetime::Datetime LoginTime;

  static constexpr const char* kTable = model::system::SysLogininfor::kTable;
  static const dal::Fields<LogininforListResponse>& fields();
};

}  // namespace cv::dto::system
