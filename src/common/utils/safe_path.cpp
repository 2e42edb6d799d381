/*
 * Checks a joined path in two stages: the request text is split and refused by its elements, then
 * the folder and the joined path are resolved on disk and compared. The second stage catches what
 * the text cannot show, such as a link inside the folder that leads out of it.
 */
#include "common/utils/safe_path.h"

#include <algorithm>
#include <string>

namespace cv::utils {

namespace fs = std::filesystem;

static Status Refused() { return Status::Error("非法文件路径"); }

// Absolute, symlinks resolved as far as the path exists, no trailing separator.
static Result<fs::path> Resolve(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) return Refused();
  fs::path resolved = fs::weakly_canonical(absolute, error);
  if (error) return Refused();
  // A trailing separator leaves an empty last element, which IsInside would fail to match against
  // a path below the folder. The root itself is kept.
  if (!resolved.has_filename() && resolved.has_relative_path()) resolved = resolved.parent_path();
  return resolved;
}

bool IsInside(const fs::path& folder, const fs::path& path) {
  // Comparing whole elements keeps "/data/up2" out of "/data/up", which a text prefix test would
  // let in.
  auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folderEnd == folder.end();
}

Result<fs::path> SafeJoin(const fs::path& folder, std::string_view relative) {
  if (relative.find('\0') != std::string_view::npos) return Refused();
  std::string text(relative);
  // Comes before the checks so that the ".." in "a\..\b" is seen as an element.
  std::replace(text.begin(), text.end(), '\\', '/');
  if (text.starts_with('/')) return Refused();

  fs::path cleaned;
  std::string_view rest = text;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view element = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (element.empty() || element == ".") continue;
    if (element == "..") return Refused();
    cleaned /= std::string(element);
  }

  auto base = Resolve(folder);
  if (!base) return base;
  auto joined = Resolve(*base / cleaned);
  if (!joined) return joined;
  if (!IsInside(*base, *joined)) return Refused();
  return joined;
}

}  // namespace cv::utils
