#include "app/service/system/role_service.h"

#include "app/service/system/scan_rows.h"
#include "framework/dal/database.h"

namespace cv::service::system {

using dto::system::RoleListResponse;

RoleService NewRoleService() { return RoleService(dal::AppDB()); }

std::vector<int64_t> RoleService::GetRoleIdsByUserId(int64_t userId) const {
  std::vector<int64_t> ids;
  DB.Run([&](dal::Conn& c) {
    return c.Each("SELECT role_id FROM sys_user_role WHERE user_id = ?", {userId}, [&](const dal::Row& row) {
      if (auto id = std::get_if<int64_t>(&row.values.front())) ids.push_back(*id);
      return Status::Ok();
    });
  });
  return ids;
}

std::vector<RoleListResponse> RoleService::GetRoleListByUserId(int64_t userId) const {
  auto rows = DB.Run([&](dal::Conn& c) {
    return ScanRows<RoleListResponse>(c,
                                      "SELECT r.* FROM sys_role r "
                                      "JOIN sys_user_role ur ON ur.role_id = r.role_id "
                                      "WHERE ur.user_id = ? AND r.status = '0' "
                                      "ORDER BY r.role_sort, r.role_id",
                                      {userId});
  });
  return rows ? std::move(*rows) : std::vector<RoleListResponse>{};
}

std::vector<std::string> RoleService::GetRoleKeysByUserId(int64_t userId) {
  return {userId == 1 ? "admin" : "common"};
}

void RoleService::EnsureMenuPermission(int64_t userId, const std::string& menuName) const {
  auto menuId = DB.Run([&](dal::Conn& c) {
    return c.Scalar("SELECT menu_id FROM sys_menu WHERE menu_name = ? ORDER BY menu_id LIMIT 1", {menuName});
  });
  if (!menuId || dal::IsNull(*menuId)) return;
  for (int64_t roleId : GetRoleIdsByUserId(userId)) {
    DB.Run([&](dal::Conn& c) {
      auto linked = c.Scalar("SELECT count(*) FROM sys_role_menu WHERE role_id = ? AND menu_id = ?",
                             {roleId, *menuId});
      if (linked && *linked == dal::Value(int64_t(0)))
        c.Exec("INSERT INTO sys_role_menu (role_id, menu_id) VALUES (?, ?)", {roleId, *menuId});
      return Status::Ok();
    });
  }
}

}  // namespace cv::service::system
