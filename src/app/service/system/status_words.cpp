/*
 * Turns status codes into words by exact comparison; an unrecognised code is quoted in the log's
 * word, not in the export's.
 */
#include "app/service/system/status_words.h"

namespace cv::service::system {

std::string StatusChangeWord(const std::string& status) {
  if (status == "0") return "启用";
  if (status == "1") return "停用";
  return "未知状态(" + status + ")";
}

std::string StatusExportWord(const std::string& status) {
  if (status == "0") return "正常";
  if (status == "1") return "停用";
  return "未知";
}

}  // namespace cv::service::system
