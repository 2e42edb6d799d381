/*
 * Normalises the slashes, then cuts after the last one.
 */
#include "common/upload/folder_name.h"

#include <algorithm>

namespace cv::upload {

std::string FolderName(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  while (p.ends_with('/')) p.pop_back();
  // No slash gives npos, and npos + 1 wraps to 0, keeping the whole text.
  return p.substr(p.find_last_of('/') + 1);
}

}  // namespace cv::upload
