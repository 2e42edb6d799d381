#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::model::system {

// One navigation entry (directory "M", page "C" or button "F") with its permission string.
struct SysMenu {
  int64_t MenuId = 0;
  std::string MenuName;
  int64_t ParentId = 0;
  int64_t OrderNum = 0;
  std::string Path;
  std::string Component;
  std::string Query;
  std::string RouteName;
  int64_t IsFrame = 1;  // 1 inside the window, 0 outside link
  int64_t IsCache = 0;  // 0 cached, 1 not
  std::string MenuType;
  std::string Visible;
  std::string Perms;
  std::string Icon;
  std::string Status;
  std::string CreateBy;
  datetime::Datetime CreateTime;
  std::string UpdateBy;
  datetime::Datetime UpdateTime;
  std::string Remark;

  static constexpr const char* kTable = "sys_menu";
  static const dal::Fields<SysMenu>& fields();
};

}  // namespace cv::model::system
