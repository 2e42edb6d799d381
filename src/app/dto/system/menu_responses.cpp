/*
 * Builds the column-to-key tables for a single menu and for a row of the menu list.
 */
#include "app/dto/system/menu_responses.h"

namespace cv::dto::system {

const dal::Fields<MenuDetailResponse>& MenuDetailResponse::fields() {
  using R = MenuDetailResponse;
  static const dal::Fields<R> f = WithMenuFormFields<R>({{"menu_id", "menuId", &R::MenuId}});
  return f;
}

const dal::Fields<MenuListResponse>& MenuListResponse::fields() {
  using R = MenuListResponse;
  // The lambda completes the list before the const static is initialised, with create_time last.
  static const dal::Fields<R> f = [] {
    auto fields = WithMenuFormFields<R>({{"menu_id", "menuId", &R::MenuId}});
    fields.push_back({"create_time", "createTime", &R::CreateTime});
    return fields;
  }();
  return f;
}

}  // namespace cv::dto::system
