#pragma once
#include <cstdint>
#include <string>

#include "app/dto/system/menu_form.h"
#include "framework/dal/record.h"

namespace cv::dto::system {

// Filters of the menu list (query or form).
struct MenuListRequest {
  std::string MenuName;
  std::string Status;

  static const dal::Fields<MenuListRequest>& fields();
};

// The JSON body of a new menu; isFrame and isCache left out read as 0.
struct CreateMenuRequest : MenuForm {
  static const dal::Fields<CreateMenuRequest>& fields();
};

// The JSON body of a menu change: every column is written, empty ones too.
struct UpdateMenuRequest : MenuForm {
  int64_t MenuId = 0;

  static const dal::Fields<UpdateMenuRequest>& fields();
};

}  // namespace cv::dto::system
