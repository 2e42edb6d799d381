#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace cv::dto::system {

// What a user create, update or import writes. An update writes exactly the fields that
// are present (an empty text included); absent ones keep their columns.
struct SaveUser {
  int64_t UserId = 0;
  std::optional<std::string> UserName;
  std::optional<std::string> NickName;
  std::optional<std::string> Email;
  std::optional<std::string> Phonenumber;
  std::optional<std::string> Sex;
  std::optional<std::string> Avatar;
  std::optional<std::string> Password;  // a bcrypt hash, never the password itself
  std::optional<std::string> Status;
  std::optional<std::string> CreateBy;
  std::optional<std::string> UpdateBy;
  std::optional<std::string> Remark;
};

// An optional text's value; empty text when it is absent.
inline std::string derefStr(const std::optional<std::string>& text) { return text.value_or(std::string()); }

}  // namespace cv::dto::system
