#include "app/service/system/user_service.h"

#include "app/service/system/scan_rows.h"
#include "framework/dal/database.h"

namespace cv::service::system {

using dto::system::UserDetailResponse;
using dto::system::UserTokenResponse;

UserService NewUserService() { return UserService(dal::AppDB()); }

UserDetailResponse UserService::GetUserByUserId(int64_t userId) const {
  auto rows = DB.Run([&](dal::Conn& c) {
    return ScanRows<UserDetailResponse>(c, "SELECT * FROM sys_user WHERE user_id = ? LIMIT 1", {userId});
  });
  if (!rows || rows->empty()) return {};
  return rows->front();
}

UserTokenResponse UserService::GetUserByUsername(const std::string& userName) const {
  auto rows = DB.Run([&](dal::Conn& c) {
    return ScanRows<UserTokenResponse>(
        c,
        "SELECT user_id, user_name, nick_name, password, status FROM sys_user WHERE user_name = ? "
        "ORDER BY user_id DESC LIMIT 1",
        {userName});
  });
  if (!rows || rows->empty()) return {};
  return rows->front();
}

bool UserService::UserHasPerms(int64_t userId, const std::vector<std::string>& perms) const {
  if (perms.empty()) return false;
  std::vector<dal::Value> args{userId};
  args.insert(args.end(), perms.begin(), perms.end());
  auto count = DB.Run([&](dal::Conn& c) {
    return c.Scalar(
        "SELECT count(*) FROM sys_user_role ur "
        "JOIN sys_role r ON r.role_id = ur.role_id AND r.status = '0' "
        "JOIN sys_role_menu rm ON rm.role_id = ur.role_id "
        "JOIN sys_menu m ON m.menu_id = rm.menu_id AND m.status = '0' "
        "WHERE ur.user_id = ? AND m.perms IN (" + Placeholders(perms.size()) + ")",
        args);
  });
  if (!count) return false;
  auto n = std::get_if<int64_t>(&*count);
  return n && *n > 0;
}

}  // namespace cv::service::system
