#pragma once
#include <cstdint>
#include <string>

#include "app/dto/system/menu_form.h"

namespace cv::dto::system {

// What the menu service writes on create and update: the request's columns and who wrote.
struct SaveMenu : MenuForm {
  int64_t MenuId = 0;
  std::string CreateBy;
  std::string UpdateBy;
  std::string Remark;
};

}  // namespace cv::dto::system
