#pragma once
// The administrator: user 1 and role 1. Role 1 holds every menu; only user 1 changes either.
#include <cstdint>

namespace cv::security {

inline constexpr int64_t kAdministratorUserId = 1;
inline constexpr int64_t kAdministratorRoleId = 1;

}  // namespace cv::security
