#pragma once
// Small services of the desktop around the program.
#include <string>

#include "framework/result.h"

namespace cv::osutil {

// Makes `path` absolute (unchanged when that fails), creates it with every missing parent,
// and starts the desktop's file manager on it through xdg-open, without waiting and
// without a shell. Any failure: "打开目录失败：" and the underlying error's text.
cv::Status OpenFolder(const std::string& path);

// Starts the desktop's program for the document at the absolute path `path` through
// xdg-open, without waiting and without a shell. A start failure: the underlying error's
// text.
cv::Status OpenDocument(const std::string& path);

}  // namespace cv::osutil
