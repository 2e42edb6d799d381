#pragma once
// Small services of the desktop around the program.
#include <string>

#include "framework/result.h"

namespace cv::osutil {

// Makes `path` absolute (unchanged when that fails), creates it with every missing parent,
// and starts the desktop's file manager on it through xdg-open, without a shell, as
// OpenDocument does. Any failure: "打开目录失败：" and the underlying error's text.
cv::Status OpenFolder(const std::string& path);

// Starts the desktop's program for the document at the absolute path `path` through
// xdg-open, without a shell. It waits only for a short moment, in which xdg-open reports a
// desktop without a program for the file; a failure: the underlying error's text.
cv::Status OpenDocument(const std::string& path);

}  // namespace cv::osutil
