#include "common/upload/build_upload_file_path.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/upload/folder_name.h"
#include "common/utils/safe_path.h"
#include "config/config.h"

namespace cv::upload {

namespace {

// What follows `name` + "/" at the start of `path`, or "" when `path` is `name` itself;
// nothing when `path` does not begin with that folder.
std::optional<std::string_view> Below(std::string_view path, const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (path == name) return std::string_view();
  if (path.size() > name.size() && path.starts_with(name) && path[name.size()] == '/')
    return path.substr(name.size() + 1);
  return std::nullopt;
}

}  // namespace

Result<std::filesystem::path> BuildUploadFilePath(std::string_view storedPath) {
  std::string path(storedPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  std::string_view p = path;
  if (p.starts_with('/')) p.remove_prefix(1);

  const auto& cvsoft = config::AppConfig().Cvsoft;
  if (auto rest = Below(p, upload::FolderName(cvsoft.TempPicPath))) return utils::SafeJoin(cvsoft.TempPicPath, *rest);
  if (auto rest = Below(p, upload::FolderName(cvsoft.UpFilesPath))) p = *rest;
  return utils::SafeJoin(cvsoft.UpFilesPath, p);
}

}  // namespace cv::upload
