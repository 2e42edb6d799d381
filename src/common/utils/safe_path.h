#pragma once
// The one checked join for paths built from request text (downloads, deletes, avatars,
// attachments, backups, static files): request text never names a file outside the folder
// it is meant for.
#include <filesystem>
#include <string_view>

#include "framework/result.h"

namespace cv::utils {

// Joins `relative` below `folder` and returns the absolute path with symlinks resolved.
// `relative` is a plain name or a relative path: backslashes count as slashes, empty and
// "." elements are dropped; NUL, a leading slash or any ".." element is refused, and so
// is a result that does not lie inside `folder` once symlinks are resolved (a link that
// points out). Empty text (after cleaning) names `folder` itself. The file need not exist.
// Errors read "非法文件路径".
Result<std::filesystem::path> SafeJoin(const std::filesystem::path& folder, std::string_view relative);

// Whether `path` is `folder` or lies below it, element by element (no file system access:
// pass resolved paths).
bool IsInside(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace cv::utils
