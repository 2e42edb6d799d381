#pragma once
// The users: look-ups by id and by name, and the permission test every route check ends in.
#include <cstdint>
#include <string>
#include <vector>

#include "app/dto/system/user_detail_response.h"
#include "app/dto/system/user_token_response.h"

namespace cv::dal {
class Database;
}

namespace cv::service::system {

class UserService {
 public:
  explicit UserService(dal::Database& db) : DB(db) {}

  // The user of that id; user id 0 when there is none or the read fails.
  dto::system::UserDetailResponse GetUserByUserId(int64_t userId) const;

  // Id, name, nick name, password hash and status of the user of exactly that name (the
  // highest id of several); user id 0 when there is none or the read fails.
  dto::system::UserTokenResponse GetUserByUsername(const std::string& userName) const;

  // Whether the user holds one of `perms` exactly, through an enabled role linked to an
  // enabled menu. No wildcards and no exception for user 1; false for an empty list or a
  // failed read.
  bool UserHasPerms(int64_t userId, const std::vector<std::string>& perms) const;

  dal::Database& DB;
};

// A service over the process-wide database.
UserService NewUserService();

}  // namespace cv::service::system
