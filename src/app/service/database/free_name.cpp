/*
 * Moves a finished file to its final name with link and unlink instead of a rename, trying
 * numbered names until one is free.
 */
#include "app/service/database/free_name.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/service/database/durable_file.h"

namespace cv::service::database {

namespace {

constexpr int kMaxNumberedName = 999;

}  // namespace

std::string stemOf(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

Result<std::string> linkUnderFreeName(const std::string& part, const std::filesystem::path& folder,
                                      const std::string& name) {
  const std::string stem = stemOf(name);
  // a.b.db splits into a.b and .db, so its second candidate is a.b_1.db; without a dot the
  // extension is empty.
  const std::string ext = name.substr(stem.size());
  // Stands if the plain name and all 999 numbered ones are taken.
  Result<std::string> result = Status::Error("备份文件夹中已有太多名为 " + name + " 的文件");
  for (int n = 0; n <= kMaxNumberedName; ++n) {
    std::string candidate = n == 0 ? name : stem + "_" + std::to_string(n) + ext;
    const std::string path = (folder / candidate).string();
    // link() refuses a name that exists: checking and claiming are one step.
    if (::link(part.c_str(), path.c_str()) == 0) {
      syncFolderOf(path);
      result = candidate;
      break;
    }
    // Only a taken name is worth another try; other errors, such as a folder on a different file
    // system than `part`, end the search.
    if (errno != EEXIST) {
      result = Status::Error("link " + path + ": " + std::strerror(errno));
      break;
    }
  }
  ::unlink(part.c_str());
  return result;
}

}  // namespace cv::service::database
