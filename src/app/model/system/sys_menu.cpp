/*
 * Maps a menu entry to the sys_menu table and its JSON keys. Besides names and member pointers,
 * some entries carry a flag or a default text, so a menu's starting values are split between this
 * table and the member initialisers in the struct.
 */
#include "app/model/system/sys_menu.h"

namespace cv::model::system {

const dal::Fields<SysMenu>& SysMenu::fields() {
  using R = SysMenu;
  // visible, icon and status start as empty strings in the struct and have their "0", "#" and "0"
  // here, while is_frame takes its 1 from the struct. The automatic time flags cover create_time
  // and update_time but not create_by and update_by.
  static const dal::Fields<R> f{{"menu_id", "menuId", &R::MenuId, dal::kKey},
                                {"menu_name", "menuName", &R::MenuName},
                                {"parent_id", "parentId", &R::ParentId},
                                {"order_num", "orderNum", &R::OrderNum},
                                {"path", "path", &R::Path},
                                {"component", "component", &R::Component},
                                {"query", "query", &R::Query},
                                {"route_name", "routeName", &R::RouteName},
                                {"is_frame", "isFrame", &R::IsFrame},
                                {"is_cache", "isCache", &R::IsCache},
                                {"menu_type", "menuType", &R::MenuType},
                                {"visible", "visible", &R::Visible, dal::kNone, "0"},
                                {"perms", "perms", &R::Perms},
                                {"icon", "icon", &R::Icon, dal::kNone, "#"},
                                {"status", "status", &R::Status, dal::kNone, "0"},
                                {"create_by", "", &R::CreateBy},
                                {"create_time", "createTime", &R::CreateTime, dal::kAutoCreateTime},
                                {"update_by", "", &R::UpdateBy},
                                {"update_time", "", &R::UpdateTime, dal::kAutoUpdateTime},
                                {"remark", "", &R::Remark}};
  return f;
}

}  // namespace cv::model::system
