#pragma once
#include <string>
#include <string_view>

namespace cv::upload {

// The last element of a folder path, backslashes read as slashes and trailing slashes
// ignored: "/data/upFiles/" gives "upFiles"; empty for "" and "/".
std::string FolderName(std::string_view path);

}  // namespace cv::upload
