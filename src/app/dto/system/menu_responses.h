#pragma once
#include <cstdint>

#include "app/dto/system/menu_form.h"
#include "framework/dal/record.h"

namespace cv::dto::system {

// One menu as its detail answers it.
struct MenuDetailResponse : MenuForm {
  int64_t MenuId = 0;  // 0 when there is no such menu

  static const dal::Fields<MenuDetailResponse>& fields();
};

// One menu of the flat menu list, and the rows the router tree is built from.
struct MenuListResponse : MenuForm {
  int64_t MenuId = 0;
  datetime::Datetime CreateTime;

  static const dal::Fields<MenuListResponse>& fields();
};

}  // namespace cv::dto::system
