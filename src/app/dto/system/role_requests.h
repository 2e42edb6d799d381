#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/dto/page_request.h"
#include "framework/dal/record.h"

namespace cv::dto::system {

// Filters of the role list and its export (query or form).
struct RoleListRequest : PageRequest {
  std::string RoleName;
  std::string Status;
  std::string Remark;
  std::string CreateTimeBegin;
  std::string CreateTimeEnd;
  std::string Selections;  // "" the page, "all" every match, or ids joined by ","
  bool IsTemplate = false;

  static const dal::Fields<RoleListRequest>& fields();
};

// The JSON body of a new role. MenuIds is read apart from the descriptors: absent (or
// null) and an empty list mean different things to an update.
struct CreateRoleRequest {
  std::string RoleName;
  int64_t RoleSort = 0;
  bool MenuCheckStrictly = false;
  std::string Status;
  std::string Remark;
  std::optional<std::vector<int64_t>> MenuIds;

  static const dal::Fields<CreateRoleRequest>& fields();
};

// The JSON body of a role change, and of the status change (roleId and status only).
struct UpdateRoleRequest : CreateRoleRequest {
  int64_t RoleId = 0;

  static const dal::Fields<UpdateRoleRequest>& fields();
};

// Paging and filters of the two user lists of a role (query or form).
struct RoleAuthUserAllocatedListRequest : PageRequest {
  int64_t RoleId = 0;
  std::string UserName;
  std::string Phonenumber;

  static const dal::Fields<RoleAuthUserAllocatedListRequest>& fields();
};

// A role and the users it is granted to or withdrawn from (query or form).
struct RoleAuthUserSelectAllRequest {
  int64_t RoleId = 0;
  std::string UserIds;  // decimal ids joined by ","

  static const dal::Fields<RoleAuthUserSelectAllRequest>& fields();
};

// The JSON body that withdraws a role from one user.
struct RoleAuthUserCancelRequest {
  int64_t RoleId = 0;
  int64_t UserId = 0;

  static const dal::Fields<RoleAuthUserCancelRequest>& fields();
};

}  // namespace cv::dto::system
