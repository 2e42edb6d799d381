#pragma once
// The menus: their maintenance, the permission strings of a user and the rows of a
// user's navigation. The tree builders are in menu_tree.h.
#include <cstdint>
#include <string>
#include <vector>

#include "app/dto/system/menu_responses.h"
#include "app/dto/system/menu_trees.h"
#include "app/dto/system/save_menu.h"
#include "framework/result.h"

namespace cv::dal {
class Database;
}

namespace cv::service::system {

class MenuService {
 public:
  explicit MenuService(dal::Database& db) : DB(db) {}

  // In one transaction: refuses a name a menu under the same parent holds ("新增菜单<name>
  // 失败，菜单名称已存在"), then inserts the menu: empty visible and status become "0", an
  // empty icon "#"; creation and change times now. The database's error on failure.
  Status CreateMenu(const dto::system::SaveMenu& menu);

  // In one transaction: refuses a name another menu under the same parent holds ("修改菜单
  // <name>失败，菜单名称已存在"), then writes every column of the menu of menu.MenuId (empty
  // values too), update_by and the change time. An id that matches no row changes nothing
  // and is no error.
  Status UpdateMenu(const dto::system::SaveMenu& menu);

  // In one transaction: refuses a menu with children ("存在子菜单，不允许删除"), then deletes
  // the menu of that id; its role links stay.
  Status DeleteMenu(int64_t menuId);

  // Every menu, filtered by name (contains) and status (equals) when those are not empty,
  // ordered by parent, order number and id; empty on a failed read.
  std::vector<dto::system::MenuListResponse> GetMenuList(const std::string& menuName, const std::string& status) const;

  // The menu of that id; menu id 0 when there is none.
  dto::system::MenuDetailResponse GetMenuByMenuId(int64_t menuId) const;

  // The menu of that name under that parent (the highest id); menu id 0 when none.
  dto::system::MenuDetailResponse GetMenuByMenuNameAndParentId(const std::string& menuName, int64_t parentId) const;

  // Whether any menu has this one as its parent; false on a failed read.
  bool MenuHasChildren(int64_t menuId) const;

  // ["*:*:*"] for user 1; otherwise the perms of the enabled menus linked to the user's
  // roles (disabled roles included), duplicates and empty texts kept, in no order.
  std::vector<std::string> GetPermsByUserId(int64_t userId) const;

  // The ids of the enabled menus linked to the role.
  std::vector<int64_t> GetMenuIdsByRoleId(int64_t roleId) const;

  // Every enabled menu as a tree-select node, ordered by order number and id.
  std::vector<dto::system::SeleteTree> MenuSelect() const;

  // The enabled directories and pages the user reaches through enabled roles (user ids of
  // 1 and below: all of them), once each, ordered by parent and order number.
  std::vector<dto::system::MenuListResponse> GetMenuMCListByUserId(int64_t userId) const;

  dal::Database& DB;
};

// A service over the process-wide database.
MenuService NewMenuService();

}  // namespace cv::service::system
