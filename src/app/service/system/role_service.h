#pragma once
// The roles: the reads the login and the user pages take, and the menu every login grants.
#include <cstdint>
#include <string>
#include <vector>

#include "app/dto/system/role_list_response.h"

namespace cv::dal {
class Database;
}

namespace cv::service::system {

class RoleService {
 public:
  explicit RoleService(dal::Database& db) : DB(db) {}

  // The role ids of all the user's links, whatever the roles' status; empty on a failed read.
  std::vector<int64_t> GetRoleIdsByUserId(int64_t userId) const;

  // The enabled roles the user holds, in role order; empty on a failed read.
  std::vector<dto::system::RoleListResponse> GetRoleListByUserId(int64_t userId) const;

  // ["admin"] for user 1, ["common"] for everyone else; reads nothing.
  static std::vector<std::string> GetRoleKeysByUserId(int64_t userId);

  // Links the menu named `menuName` (the lowest id of that name) to every role the user
  // holds that lacks it. Nothing happens when no menu has that name; each link is its own
  // statement and a failed one is skipped.
  void EnsureMenuPermission(int64_t userId, const std::string& menuName) const;

  dal::Database& DB;
};

// A service over the process-wide database.
RoleService NewRoleService();

}  // namespace cv::service::system
