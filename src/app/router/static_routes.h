#pragma once
// The upload and temporary folders served as static files, outside the "/api" group's
// checks.
#include <string>
#include <string_view>

namespace cv::http {
class Engine;
}

namespace cv::router {

struct StaticPrefixes {
  std::string upFiles;  // "/upFiles" with the built-in configuration
  std::string tempPic;  // "/tempPic"
};

// "/" followed by the last element of a configured folder path, backslashes read as
// slashes and trailing slashes ignored: "D:\\data\\upFiles" gives "/upFiles". A path with
// no usable last element (empty, "/", "..") is a programming error: std::invalid_argument.
std::string StaticPrefix(std::string_view folderPath);

// Registers on the engine, in this order, the upload prefix, the temporary prefix, and
// "/api" + each, for GET and HEAD. Each serves the file at the rest of the URL below its
// folder: files only (a folder, a missing file or a path leaving the folder answers 404),
// and never anything in the "backup" folder of the upload folder, with
// "X-Content-Type-Options: nosniff" and a Content-Security-Policy that runs no script.
// Returns the prefixes.
StaticPrefixes RegisterStaticDirs(cv::http::Engine& engine, const std::string& upFilesPath,
                                  const std::string& tempPicPath);

}  // namespace cv::router
