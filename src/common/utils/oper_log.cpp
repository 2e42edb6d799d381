/*
 * Copies the given name unchanged into a string of its own.
 */
#include "common/utils/oper_log.h"

namespace cv::utils {

std::string GetOperLogInfo(std::string_view name) { return std::string(name); }

}  // namespace cv::utils
