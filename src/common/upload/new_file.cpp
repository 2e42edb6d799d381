/*
 * Tries one name after another until an exclusive create succeeds, then writes the content through
 * that descriptor and closes it. A taken name leads to the next number; any other open error ends
 * the search.
 */
#include "common/upload/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cv::upload {

namespace {

Status WriteAll(int fd, std::string_view content) {
  // write may take only part of the content, so the loop drops what was written and goes on with
  // the rest; a call interrupted by a signal is repeated.
  while (!content.empty()) {
    ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::Error(std::strerror(errno));
    content.remove_prefix(static_cast<size_t>(n));
  }
  return Status::Ok();
}

}  // namespace

cv::Result<std::string> WriteNewFile(const std::filesystem::path& folder, const std::string& stem,
                                     const std::string& extension, std::string_view content) {
  for (int n = 0;; ++n) {
    std::string name = stem + (n == 0 ? "" : "_" + std::to_string(n)) + "." + extension;
    std::filesystem::path path = folder / name;
    // O_EXCL claims the name: another upload in the same second gets the next one.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return Status::Error("open " + path.string() + ": " + std::strerror(errno));
    Status written = WriteAll(fd, content);
    // close can report a delayed write error, so its failure counts too, unless an earlier error
    // is already held.
    if (::close(fd) != 0 && written) written = Status::Error(std::strerror(errno));
    if (!written) {
      ::unlink(path.c_str());
      return Status::Error("write " + path.string() + ": " + written.message());
    }
    return name;
  }
}

}  // namespace cv::upload
