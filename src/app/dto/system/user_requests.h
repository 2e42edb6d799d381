#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/dto/page_request.h"
#include "framework/dal/record.h"

namespace cv::dto::system {

// Filters of the user list and its export (query or form).
struct UserListRequest : PageRequest {
  std::string UserName;
  std::string NickName;
  std::string Sex;
  std::string Phonenumber;
  std::string Status;
  std::string LoginDateBegin;
  std::string LoginDateEnd;
  std::string Selections;  // "" the page, "all" every match, or ids joined by ","
  bool IsTemplate = false;

  static const dal::Fields<UserListRequest>& fields();
};

// The JSON body of a new user. RoleIds is read apart from the descriptors: an absent list
// and an empty one mean different things to an update.
struct CreateUserRequest {
  std::string UserName;
  std::string NickName;
  std::string Email;
  std::string Phonenumber;
  std::string Sex;
  std::string Avatar;
  std::string Password;
  std::string Status;
  std::string Remark;
  std::optional<std::vector<int64_t>> RoleIds;

  static const dal::Fields<CreateUserRequest>& fields();
};

// The JSON body of a user change; the password reset and the status change read it too.
struct UpdateUserRequest : CreateUserRequest {
  int64_t UserId = 0;

  static const dal::Fields<UpdateUserRequest>& fields();
};

// A password change against the old password (query, form or JSON).
struct EditUserPwdRequest {
  int64_t UserId = 0;
  std::string OldPassword;
  std::string NewPassword;

  static const dal::Fields<EditUserPwdRequest>& fields();
};

// The roles a user is to hold (query or form).
struct AddUserAuthRoleRequest {
  int64_t UserId = 0;
  std::string RoleIds;  // role ids joined by ","

  static const dal::Fields<AddUserAuthRoleRequest>& fields();
};

// The logged-in user's own details (JSON).
struct UpdateProfileRequest {
  std::string NickName;
  std::string Email;
  std::string Phonenumber;
  std::string Sex;

  static const dal::Fields<UpdateProfileRequest>& fields();
};

// The logged-in user's password change (query, form or JSON).
struct UserProfileUpdatePwdRequest {
  std::string OldPassword;
  std::string NewPassword;

  static const dal::Fields<UserProfileUpdatePwdRequest>& fields();
};

// The JSON body that clears a user's avatar.
struct DeleteUserAvatarRequest {
  int64_t UserId = 0;  // required: 0 fails the binding

  static const dal::Fields<DeleteUserAvatarRequest>& fields();
};

}  // namespace cv::dto::system
