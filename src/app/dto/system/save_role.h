#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace cv::dto::system {

// What a role create or update writes. An update writes a column only when its field is
// set: a name or status that is not empty, a sort that is not 0, and the optional fields
// when present.
struct SaveRole {
  int64_t RoleId = 0;
  std::string RoleName;
  int64_t RoleSort = 0;
  std::optional<int64_t> MenuCheckStrictly;  // 1 or 0
  std::string Status;
  std::string CreateBy;
  std::string UpdateBy;
  std::optional<std::string> Remark;
};

}  // namespace cv::dto::system
