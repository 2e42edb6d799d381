#pragma once
// The one writer of operation-log rows, called by every handler after its change has
// succeeded (for a transaction: after the commit), never inside the change.
#include <cstdint>
#include <string>
#include <vector>

namespace cv::service::system {

// Business types of operation-log rows.
inline constexpr int64_t kBusinessAdd = 1;
inline constexpr int64_t kBusinessUpdate = 2;
inline constexpr int64_t kBusinessDelete = 3;
inline constexpr int64_t kBusinessGrant = 4;
inline constexpr int64_t kBusinessImport = 5;
inline constexpr int64_t kBusinessClean = 7;

// The names of an operation-log title, joined by ", ".
std::string JoinNames(const std::vector<std::string>& names);

// Inserts one row: `title`, `businessType`, `operatorName` as the operator, status "0",
// now; the texts cut to their columns' caps. A failed insert is ignored: the change stands
// and the reply is as it was.
void WriteOperLog(const std::string& operatorName, std::string title, int64_t businessType);

}  // namespace cv::service::system
