/*
 * Builds the descriptor tables that bind the menu filters and the create and update bodies.
 */
#include "app/dto/system/menu_requests.h"

namespace cv::dto::system {

const dal::Fields<MenuListRequest>& MenuListRequest::fields() {
  using R = MenuListRequest;
  static const dal::Fields<R> f{{"", "menuName", &R::MenuName}, {"", "status", &R::Status}};
  return f;
}

const dal::Fields<CreateMenuRequest>& CreateMenuRequest::fields() {
  static const dal::Fields<CreateMenuRequest> f = MenuFormFields<CreateMenuRequest>();
  return f;
}

const dal::Fields<UpdateMenuRequest>& UpdateMenuRequest::fields() {
  using R = UpdateMenuRequest;
  // The id list is passed as the leading part, so menuId precedes the fourteen shared form fields.
  static const dal::Fields<R> f = WithMenuFormFields<R>({{"menu_id", "menuId", &R::MenuId}});
  return f;
}

}  // namespace cv::dto::system
