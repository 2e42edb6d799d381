#include "app/service/database/backup_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "config/config.h"

namespace fs = std::filesystem;

namespace cv::service::database {

namespace {

constexpr std::string_view kSqliteMagic = "SQLite format 3";

// "op path: reason", the shape in which the messages quote an underlying error.
std::string describe(std::string_view op, const fs::path& path, const std::error_code& ec) {
  return std::string(op) + " " + path.string() + ": " + ec.message();
}

enum class Header { kOk, kUnreadable, kTooSmall, kNotSqlite };

Header readHeader(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Header::kUnreadable;
  char buf[16];
  size_t got = 0;
  while (got < sizeof buf) {
    ssize_t n = ::read(fd, buf + got, sizeof buf - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return Header::kUnreadable;  // a folder opens but cannot be read
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got < sizeof buf) return Header::kTooSmall;
  if (std::string_view(buf, kSqliteMagic.size()) != kSqliteMagic) return Header::kNotSqlite;
  return Header::kOk;
}

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// The first name in `dir` that no file has: name, then stem_1.ext, stem_2.ext, ...
fs::path freeName(const fs::path& dir, const fs::path& name) {
  std::error_code ec;
  fs::path candidate = dir / name;
  const std::string stem = name.stem().string();
  const std::string ext = name.extension().string();
  for (int n = 1; fs::exists(fs::symlink_status(candidate, ec)); ++n)
    candidate = dir / (stem + "_" + std::to_string(n) + ext);
  return candidate;
}

// Copies through a temporary file and renames it into place, so a failed copy never
// leaves a truncated file under a backup's name.
std::error_code copyInto(const fs::path& from, const fs::path& to, fs::path* failedAt) {
  std::error_code ec;
  fs::path part = to;
  part += ".part";
  *failedAt = part;
  fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
  if (!ec) {
    *failedAt = to;
    fs::rename(part, to, ec);
  }
  if (ec) {
    std::error_code ignored;
    fs::remove(part, ignored);
  }
  return ec;
}

// The last element of a name as the page sends it; "" when it names no file.
std::string lastElement(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  while (!name.empty() && name.back() == '/') name.pop_back();
  std::string base = fs::path(name).filename().string();
  return (base == "." || base == "..") ? std::string() : base;
}

}  // namespace

std::string BackupDir() {
  return (fs::path(cv::config::AppConfig().Cvsoft.UpFilesPath) / "backup").string();
}

cv::Result<std::string> ImportBackupFile(const std::string& path) {
  if (path.empty()) return cv::Status::Error("未选择要导入的备份文件");
  switch (readHeader(path)) {
    case Header::kUnreadable: return cv::Status::Error("打开备份文件失败");
    case Header::kTooSmall:
      return cv::Status::Error("备份文件不是有效的 SQLite 数据库文件（文件过小）");
    case Header::kNotSqlite: return cv::Status::Error("备份文件不是有效的 SQLite 数据库文件");
    case Header::kOk: break;
  }

  const fs::path dir = BackupDir();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return cv::Status::Error("创建备份目录失败：" + describe("mkdir", dir, ec));

  fs::path source = fs::absolute(path, ec);
  if (ec) source = path;
  const fs::path name = source.filename();
  if (sameFile(source.parent_path(), dir)) return name.string();

  const fs::path target = freeName(dir, name);
  fs::path failedAt;
  if (auto err = copyInto(source, target, &failedAt))
    return cv::Status::Error("导入备份文件失败：" + describe("copy", failedAt, err));
  return target.filename().string();
}

cv::Status ExportBackupFile(const std::string& name, const std::string& targetPath) {
  if (name.empty()) return cv::Status::Error("备份文件名不能为空");
  if (targetPath.empty()) return cv::Status::Error("未选择保存位置");

  const std::string base = lastElement(name);
  const fs::path source = fs::path(BackupDir()) / base;
  std::error_code ec;
  if (base.empty() || !fs::is_regular_file(source, ec))
    return cv::Status::Error("备份文件不存在：" + name);
  if (sameFile(source, targetPath))
    return cv::Status::Error("保存位置与备份文件相同，请选择其它位置");

  fs::copy_file(source, targetPath, fs::copy_options::overwrite_existing, ec);
  if (ec) return cv::Status::Error("导出备份文件失败：" + describe("copy", targetPath, ec));
  return cv::Status::Ok();
}

}  // namespace cv::service::database
