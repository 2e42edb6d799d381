#pragma once
#include <cstdint>
#include <string>

#include "framework/dal/record.h"

namespace cv::dto::system {

// The editable columns of a menu, shared by the menu requests and answers.
struct MenuForm {
  std::string MenuName;
  int64_t ParentId = 0;
  int64_t OrderNum = 0;
  std::string Path;
  std::string Component;
  std::string Query;
  std::string RouteName;
  int64_t IsFrame = 0;  // 0 outside link, 1 inside the window
  int64_t IsCache = 0;  // 0 cached, 1 not
  std::string MenuType;
  std::string Visible;
  std::string Perms;
  std::string Icon;
  std::string Status;
};

// The field descriptors of MenuForm for a record R that derives from it, in key order.
template <class R>
dal::Fields<R> MenuFormFields() {
  return {{"menu_name", "menuName", &R::MenuName},
          {"parent_id", "parentId", &R::ParentId},
          {"order_num", "orderNum", &R::OrderNum},
          {"path", "path", &R::Path},
          {"component", "component", &R::Component},
          {"query", "query", &R::Query},
          {"route_name", "routeName", &R::RouteName},
          {"is_frame", "isFrame", &R::IsFrame},
          {"is_cache", "isCache", &R::IsCache},
          {"menu_type", "menuType", &R::MenuType},
          {"visible", "visible", &R::Visible},
          {"perms", "perms", &R::Perms},
          {"icon", "icon", &R::Icon},
          {"status", "status", &R::Status}};
}

// MenuFormFields<R> behind R's own leading fields.
template <class R>
dal::Fields<R> WithMenuFormFields(dal::Fields<R> leading) {
  auto rest = MenuFormFields<R>();
  leading.insert(leading.end(), rest.begin(), rest.end());
  return leading;
}

}  // namespace cv::dto::system
