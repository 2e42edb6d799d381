/*
 * Maps the two ids of a menu grant; neither entry carries the key flag.
 */
#include "app/model/system/sys_role_menu.h"

namespace cv::model::system {

const dal::Fields<SysRoleMenu>& SysRoleMenu::fields() {
  using R = SysRoleMenu;
  static const dal::Fields<R> f{{"role_id", "roleId", &R::RoleId}, {"menu_id", "menuId", &R::MenuId}};
  return f;
}

}  // namespace cv::model::system
