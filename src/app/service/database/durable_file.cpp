/*
 * Wraps POSIX file calls and turns their failures into a Status with errno's text. copyInto runs
 * copyFile on a side name, renames the result and then syncs the folder. The clean-up calls and
 * the folder sync report nothing when they fail.
 */
#include "app/service/database/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace cv::service::database {

namespace {

// Reads errno, so it must run before the next call that may change it, such as the close or unlink
// of a clean-up.
Status failed(std::string_view op, const std::string& path) {
  return Status::Error(std::string(op) + " " + path + ": " + std::strerror(errno));
}

}  // namespace

Status copyFile(const std::string& source, const std::string& target) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return failed("open", source);
  int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    Status s = failed("open", target);
    ::close(in);
    return s;
  }
  Status s = Status::Ok();
  char buf[1 << 16];
  while (s) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) s = failed("read", source);
    if (n <= 0) break;
    // A write may take fewer bytes than asked: with 65536 read and 40000 written, the next turn
    // sends the remaining 25536 from buf + 40000.
    for (ssize_t done = 0; s && done < n;) {
      ssize_t w = ::write(out, buf + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) s = failed("write", target);
      else done += w;
    }
  }
  if (s && ::fsync(out) != 0) s = failed("sync", target);
  // Closed even after an error, but a failed close counts only if nothing failed before, so the
  // first reason is kept.
  if (::close(out) != 0 && s) s = failed("close", target);
  ::close(in);
  return s;
}

Status copyInto(const std::string& source, const std::string& target) {
  const std::string part = target + ".part";
  Status s = copyFile(source, part);
  if (s && std::rename(part.c_str(), target.c_str()) != 0) s = failed("rename", target);
  if (!s) {
    ::unlink(part.c_str());
    return s;
  }
  syncFolderOf(target);
  return s;
}

std::string partPath(const std::string& path) {
  // Starts at 0 in each process: the first call for x.db gives x.db.1.part, the next x.db.2.part.
  static std::atomic<int> copies{0};
  return path + "." + std::to_string(++copies) + ".part";
}

void removeDatabaseFile(const std::string& path) {
  for (const std::string& p : {path, path + "-journal", path + "-wal", path + "-shm"}) ::unlink(p.c_str());
}

Status syncFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed("open", path);
  Status s = ::fsync(fd) == 0 ? Status::Ok() : failed("sync", path);
  ::close(fd);
  return s;
}

void syncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare file name has an empty parent, which means the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace cv::service::database
