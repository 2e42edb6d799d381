/*
 * Maintains the sys_menu rows and derives a user's permission texts and navigation rows from the
 * role link tables. Each write runs its check and its change in one transaction, so both see the
 * same state of the table, and hands the refusal or the database's error back as a Status.
 * Creating and updating both take their columns from FormColumns, which keeps the two in step when
 * the shared descriptors change. The reads turn a database error into an empty or default result,
 * so their callers cannot tell it from finding nothing.
 */
#include "app/service/system/menu_service.h"

#include "app/model/system/sys_menu.h"
#include "app/security/administrator.h"
#include "app/service/scan_rows.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::system {

using dto::system::MenuDetailResponse;
using dto::system::MenuListResponse;
using dto::system::SaveMenu;
using dto::system::SeleteTree;
using model::system::SysMenu;

MenuService NewMenuService() { return MenuService(dal::AppDB()); }

// The editable columns of a menu with their values, by the shared descriptors.
static std::vector<std::pair<std::string, dal::Value>> FormColumns(const SaveMenu& menu) {
  std::vector<std::pair<std::string, dal::Value>> columns;
  for (const auto& f : dto::system::MenuFormFields<SaveMenu>())
    columns.emplace_back(std::string(f.column), dal::GetValue(menu, f));
  return columns;
}

// The id of the menu of exactly that name under that parent (the highest); 0 when none.
static Result<int64_t> SameNameMenu(dal::Conn& c, const std::string& menuName, int64_t parentId) {
  // Should several rows share name and parent, the highest id answers for them: with rows 5 and 9,
  // UpdateMenu lets 9 keep the name and refuses it to 5.
  auto id = c.Scalar("SELECT menu_id FROM sys_menu WHERE menu_name = ? AND parent_id = ? ORDER BY menu_id DESC LIMIT 1",
                     {menuName, parentId});
  if (!id) return id.status();
  // A value that is not an integer, such as null, counts as no match; ids start above 0, so 0 is
  // free to mean that.
  auto found = std::get_if<int64_t>(&*id);
  return found ? *found : 0;
}

Status MenuService::CreateMenu(const SaveMenu& menu) {
  // The row is filled before the transaction opens, so a value that does not convert fails without
  // touching the database.
  SysMenu row;
  for (const auto& [column, value] : FormColumns(menu)) {
    // The lookup result is dereferenced unchecked: a column listed in MenuFormFields must also be
    // a field of SysMenu.
    if (auto s = dal::SetValue(row, *dal::FindField<SysMenu>(column), value); !s) return s;
  }
  row.CreateBy = menu.CreateBy;
  row.Remark = menu.Remark;
  return DB.Transaction([&](dal::Conn& c) -> Status {
    auto same = SameNameMenu(c, menu.MenuName, menu.ParentId);
    if (!same) return same.status();
    // The refusal comes before the insert, so nothing has been written at this point.
    if (*same > 0) return Status::Error("新增菜单" + menu.MenuName + "失败，菜单名称已存在");
    auto id = dal::Insert(c, row);
    return id ? Status::Ok() : id.status();
  });
}

Status MenuService::UpdateMenu(const SaveMenu& menu) {
  auto sets = FormColumns(menu);
  sets.emplace_back("update_by", menu.UpdateBy);
  return DB.Transaction([&](dal::Conn& c) -> Status {
    auto same = SameNameMenu(c, menu.MenuName, menu.ParentId);
    if (!same) return same.status();
    // Saving a menu without renaming it finds the menu itself, which is no clash: for menu 12, a
    // match of 12 passes and a match of 8 is refused.
    if (*same >= 1 && *same != menu.MenuId) return Status::Error("修改菜单" + menu.MenuName + "失败，菜单名称已存在");
    auto changed = dal::Query<SysMenu>().Where("menu_id = ?", {menu.MenuId}).Update(c, std::move(sets));
    return changed ? Status::Ok() : changed.status();
  });
}

Status MenuService::DeleteMenu(int64_t menuId) {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    // Children are counted whatever their status, so a disabled child blocks the deletion too.
    auto children = dal::Query<SysMenu>().Where("parent_id = ?", {menuId}).Count(c);
    if (!children) return children.status();
    if (*children > 0) return Status::Error("存在子菜单，不允许删除");
    auto deleted = dal::Query<SysMenu>().Where("menu_id = ?", {menuId}).Delete(c);
    return deleted ? Status::Ok() : deleted.status();
  });
}

std::vector<MenuListResponse> MenuService::GetMenuList(const std::string& menuName, const std::string& status) const {
  // The always-true condition lets each filter below append itself with AND, whether or not
  // another came before it. Arguments are pushed in the order of their marks: name "log" and
  // status "0" bind "%log%", then "0".
  std::string sql = "SELECT * FROM sys_menu WHERE 1 = 1";
  std::vector<dal::Value> args;
  if (!menuName.empty()) {
    sql += " AND menu_name LIKE ?";
    args.push_back("%" + menuName + "%");
  }
  if (!status.empty()) {
    sql += " AND status = ?";
    args.push_back(status);
  }
  sql += " ORDER BY sys_menu.parent_id, sys_menu.order_num, sys_menu.menu_id";
  auto rows = DB.Run([&](dal::Conn& c) { return ScanRows<MenuListResponse>(c, sql, args); });
  return rows ? std::move(*rows) : std::vector<MenuListResponse>{};
}

static MenuDetailResponse FirstMenu(dal::Database& db, std::string_view sql, const std::vector<dal::Value>& args) {
  auto rows = db.Run([&](dal::Conn& c) { return ScanRows<MenuDetailResponse>(c, sql, args); });
  // A failed read and an absent menu both give the default response, so callers have to test the
  // menu id.
  if (!rows || rows->empty()) return {};
  return rows->front();
}

MenuDetailResponse MenuService::GetMenuByMenuId(int64_t menuId) const {
  return FirstMenu(DB, "SELECT * FROM sys_menu WHERE menu_id = ? LIMIT 1", {menuId});
}

MenuDetailResponse MenuService::GetMenuByMenuNameAndParentId(const std::string& menuName, int64_t parentId) const {
  return FirstMenu(DB, "SELECT * FROM sys_menu WHERE menu_name = ? AND parent_id = ? ORDER BY menu_id DESC LIMIT 1",
                   {menuName, parentId});
}

bool MenuService::MenuHasChildren(int64_t menuId) const {
  auto count = DB.Run([&](dal::Conn& c) { return dal::Query<SysMenu>().Where("parent_id = ?", {menuId}).Count(c); });
  return count && *count > 0;
}

std::vector<std::string> MenuService::GetPermsByUserId(int64_t userId) const {
  if (userId == security::kAdministratorUserId) return {"*:*:*"};
  auto perms = DB.Read([&](dal::Conn& c) {
    // The joins yield one row per path from user to menu: a menu linked to two of the user's roles
    // gives its text twice.
    return ScanTexts(c,
                     "SELECT m.perms FROM sys_menu m "
                     "JOIN sys_role_menu rm ON rm.menu_id = m.menu_id "
                     "JOIN sys_role r ON r.role_id = rm.role_id "
                     "JOIN sys_user_role ur ON ur.role_id = r.role_id "
                     "WHERE ur.user_id = ? AND m.status = '0'",
                     {userId});
  });
  return perms ? std::move(*perms) : std::vector<std::string>{};
}

std::vector<int64_t> MenuService::GetMenuIdsByRoleId(int64_t roleId) const {
  std::vector<int64_t> ids;
  DB.Run([&](dal::Conn& c) {
    // The join to sys_menu also drops links whose menu row is gone, which DeleteMenu leaves
    // behind.
    return c.Each(
        "SELECT m.menu_id FROM sys_role_menu rm JOIN sys_menu m ON m.menu_id = rm.menu_id "
        "WHERE rm.role_id = ? AND m.status = '0'",
        {roleId}, [&](const dal::Row& row) {
          if (auto id = std::get_if<int64_t>(&row.values.front())) ids.push_back(*id);
          return Status::Ok();
        });
  });
  return ids;
}

std::vector<SeleteTree> MenuService::MenuSelect() const {
  std::vector<SeleteTree> nodes;
  DB.Run([&](dal::Conn& c) {
    return c.Each("SELECT menu_id, menu_name, parent_id FROM sys_menu WHERE status = '0' ORDER BY order_num, menu_id",
                  {}, [&](const dal::Row& row) {
                    SeleteTree node;
                    // Values are taken by position, so these three lines must follow the order of
                    // the select list.
                    dal::detail::Convert(row.values[0], node.Id);
                    dal::detail::Convert(row.values[1], node.Label);
                    dal::detail::Convert(row.values[2], node.ParentId);
                    nodes.push_back(std::move(node));
                    return Status::Ok();
                  });
  });
  return nodes;
}

std::vector<MenuListResponse> MenuService::GetMenuMCListByUserId(int64_t userId) const {
  // The outer joins keep menus that no role is linked to, which the unfiltered case needs. They
  // also repeat a menu for each of its links, and DISTINCT folds the repeats: a menu held through
  // roles 2 and 3 comes back once.
  std::string sql =
      "SELECT DISTINCT m.* FROM sys_menu m "
      "LEFT JOIN sys_role_menu rm ON rm.menu_id = m.menu_id "
      "LEFT JOIN sys_role r ON r.role_id = rm.role_id "
      "LEFT JOIN sys_user_role ur ON ur.role_id = r.role_id "
      "WHERE m.status = '0' AND m.menu_type IN ('M', 'C')";
  std::vector<dal::Value> args;
  // With this condition the outer joins act as inner ones, since a menu without a matching user
  // link has null in ur.user_id and fails the test.
  if (userId > 1) {
    sql += " AND ur.user_id = ? AND r.status = '0'";
    args.push_back(userId);
  }
  sql += " ORDER BY m.parent_id, m.order_num";
  auto rows = DB.Run([&](dal::Conn& c) { return ScanRows<MenuListResponse>(c, sql, args); });
  return rows ? std::move(*rows) : std::vector<MenuListResponse>{};
}

}  // namespace cv::service::system
