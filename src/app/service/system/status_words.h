#pragma once
// The words that stand for the status of a user or a role ("0" enabled, "1" disabled) in
// the operation log and in the exports.
#include <string>

namespace cv::service::system {

// The word the operation log gives a status change: "启用" for "0", "停用" for "1",
// "未知状态(<status>)" otherwise.
std::string StatusChangeWord(const std::string& status);

// The word of a status in the exports: "正常" for "0", "停用" for "1", "未知" otherwise.
std::string StatusExportWord(const std::string& status);

}  // namespace cv::service::system
