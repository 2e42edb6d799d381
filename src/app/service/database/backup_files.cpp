/*
 * Lists, checks, imports, exports and deletes database backups in one folder, and clears leftovers
 * of interrupted copies. Calls that take a backup name turn it into a path through one gate, which
 * accepts only bare names directly inside the folder. Listing and import share one validity check,
 * which reads the SQLite header and looks for a pending log beside the file. An import is copied
 * to a temporary name first and then linked under a free one, while an export is compared with its
 * source and with the live database before anything is written. No state is kept here: folder,
 * configuration and database path are looked up on each call.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/service/database/backup_service.h"
#include "app/service/database/durable_file.h"
#include "app/service/database/free_name.h"
#include "common/utils/safe_path.h"
#include "config/config.h"
#include "framework/dal/database.h"

namespace fs = std::filesystem;

namespace cv::service::database {

using datetime::Datetime;

const dal::Fields<BackupFileInfo>& BackupFileInfo::fields() {
  using R = BackupFileInfo;
  // Built once, on the first call; later calls return a reference to the same object, which lives
  // until the process ends.
  static const dal::Fields<R> f{{"", "id", &R::Id},     {"", "filename", &R::Filename},
                                {"", "size", &R::Size}, {"", "sizeText", &R::SizeText},
                                {"", "time", &R::Time}, {"", "valid", &R::Valid}};
  return f;
}

const dal::Fields<BackupPathInfo>& BackupPathInfo::fields() {
  using R = BackupPathInfo;
  static const dal::Fields<R> f{{"", "dbPath", &R::DbPath},
                                {"", "dbSize", &R::DbSize},
                                {"", "dbSizeText", &R::DbSizeText},
                                {"", "backupDir", &R::BackupDir},
                                {"", "backupCount", &R::BackupCount}};
  return f;
}

namespace {

constexpr std::string_view kSqliteMagic = "SQLite format 3";

// Reads errno, so it has to be called straight after the failed system call, before another call
// can change the value.
std::string errnoText(std::string_view op, const std::string& path) {
  return std::string(op) + " " + path + ": " + std::strerror(errno);
}

std::string describe(std::string_view op, const fs::path& path, const std::error_code& ec) {
  return std::string(op) + " " + path.string() + ": " + ec.message();
}

// yyyy-mm-dd_hhmmss, exactly.
std::optional<Datetime> parseNameTime(std::string_view text) {
  // The length is checked first, so the fixed indexes below stay in range. In "2024-03-05_142530"
  // the separators stand at 4, 7 and 10, and the time digits fill 11 to 16.
  if (text.size() != 17 || text[4] != '-' || text[7] != '-' || text[10] != '_') return std::nullopt;
  // Reads `len` digits from `at`, or gives -1 when one is not a digit. For "2024-03-05_142530",
  // num(5, 2) is 3 and num(11, 2) is 14. Signs and spaces are refused too, so -1 can't be mistaken
  // for a parsed value.
  auto num = [&](size_t at, size_t len) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(13, 2), s = num(15, 2);
  if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return std::nullopt;
  return Datetime::FromFields(y, mo, d, h, mi, s);
}

// Only the last 17 characters count, so a name with a prefix before the time is dated like one
// without.
std::optional<Datetime> endsInTime(std::string_view stem) {
  if (stem.size() < 17) return std::nullopt;
  return parseNameTime(stem.substr(stem.size() - 17));
}

bool isDecimalInteger(std::string_view text) {
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 2 becomes 2024 and 3.
// localtime_r fills the local `tm` instead of a static buffer shared between threads.
Datetime localTime(time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return *Datetime::FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// The backup time of a file: the time its name ends in (also before "_n"), else its
// modification time.
Datetime fileBackupTime(const std::string& name, time_t modified) {
  std::string stem = stemOf(name);
  // The whole stem goes first, because a plain "2024-03-05_142530" also ends in an underscore and
  // digits; cutting at its last underscore would lose the time. With "2024-03-05_142530_2" this
  // try fails, since the last 17 characters have their dashes in the wrong places, and the part
  // before "_2" is parsed below.
  if (auto t = endsInTime(stem)) return *t;
  size_t underscore = stem.rfind('_');
  if (underscore != std::string::npos && underscore != 0 &&
      isDecimalInteger(std::string_view(stem).substr(underscore + 1)))
    if (auto t = endsInTime(std::string_view(stem).substr(0, underscore))) return *t;
  return localTime(modified);
}

// Compares the files themselves, not their spelling, so symbolic and hard links to one file match.
// An error, such as a path that does not exist, counts as not the same.
bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// weakly_canonical also takes a path whose last parts do not exist yet, which an export target
// usually is. If resolving fails, the path is only tidied as text.
fs::path resolved(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? p.lexically_normal() : abs;
}

// Whether `target` is the live database file or one of its two companions.
bool isLiveDatabase(const fs::path& target) {
  const std::string live = dal::DBPath();
  if (live.empty()) return false;
  const fs::path t = resolved(target);
  // Two tests are needed: comparing paths also catches a "-wal" or "-shm" that does not exist at
  // the moment, and sameFile catches a hard link under another name.
  for (const std::string& p : {live, live + "-wal", live + "-shm"})
    if (t == resolved(p) || sameFile(target, p)) return true;
  return false;
}

}  // namespace

std::string BackupDir() { return (fs::path(cv::config::AppConfig().Cvsoft.UpFilesPath) / "backup").string(); }

// Deletes by name ending alone, without asking whether a copy is still being written, so it must
// run while no backup, import or restore is under way. A missing folder just skips the loop.
void RemoveUnfinishedCopies() {
  std::error_code ec;
  for (fs::directory_iterator it(BackupDir(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.ends_with(".part") || name.ends_with(".part-journal")) fs::remove(it->path(), ec);
  }
  const std::string live = dal::DBPath();
  // Without a database path the suffixes alone would be taken as relative file names, so nothing
  // further is removed.
  if (live.empty()) return;
  removeDatabaseFile(live + kRestoreCandidateSuffix);
  removeDatabaseFile(live + kRestoreCopySuffix);
}

// The gate from a caller's name to a path. It does not ask whether the file exists; callers check
// that themselves.
Result<std::string> BackupFilePath(const std::string& name) {
  const Status refused = Status::Error("备份文件名不合法");
  // The explicit length 4 keeps the NUL in the set, which would otherwise end the literal. A NUL
  // inside a name would cut the path short once it is passed as a C string.
  if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\\:\0", 4)) != std::string::npos)
    return refused;
  const fs::path folder = BackupDir();
  auto checked = utils::SafeJoin(folder, name);
  if (!checked) return refused;
  // The folder goes through SafeJoin as well, so both sides of the comparison have the same form.
  // The parent must equal the folder exactly, which rules out anything deeper or outside.
  auto base = utils::SafeJoin(folder, "");
  if (!base || checked->parent_path() != *base) return refused;
  return (folder / name).string();
}

// Looks at the first 16 bytes and the log only; damage further into the database is not noticed.
Status CheckSqliteFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::Error("打开备份文件失败");
  char buf[16];
  size_t got = 0;
  bool failed = false;
  // read may return fewer bytes than asked or be interrupted by a signal, so it repeats until the
  // buffer is full, the file ends or a real error occurs.
  while (got < sizeof buf) {
    ssize_t n = ::read(fd, buf + got, sizeof buf - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;  // a folder opens but cannot be read
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (failed) return Status::Error("打开备份文件失败");
  if (got < sizeof buf) return Status::Error("备份文件不是有效的 SQLite 数据库文件（文件过小）");
  if (std::string_view(buf, kSqliteMagic.size()) != kSqliteMagic)
    return Status::Error("备份文件不是有效的 SQLite 数据库文件");
  // A copy taken from a database in use may hold its latest rows only in the log beside it.
  const fs::path log = path + "-wal";
  std::error_code ec;
  const auto logSize = fs::file_size(log, ec);
  // No log gives an error from file_size and an empty one gives 0; both pass.
  if (!ec && logSize > 0)
    return Status::Error("备份文件不完整：旁边的日志文件 " + log.filename().string() +
                         " 中还有未写入的数据，不能作为备份使用");
  return Status::Ok();
}

// 1023 gives "1023 B" and 1536 gives "1.50 KB". The unit is chosen before rounding, so 1048575
// shows as "1024.00 KB". TB is the last unit, and larger values just grow in it.
std::string FormatSize(int64_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " B";
  static const char* kUnits[] = {"KB", "MB", "GB", "TB"};
  double value = double(bytes) / 1024;
  size_t unit = 0;
  while (value >= 1024 && unit + 1 < std::size(kUnits)) {
    value /= 1024;
    ++unit;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %s", value, kUnits[unit]);
  return text;
}

Result<std::vector<BackupFileInfo>> DatabaseBackupService::GetBackupFiles() const {
  struct Entry {
    std::string name, path;
    int64_t size;
    Datetime time;
  };
  std::vector<Entry> entries;
  std::error_code ec;
  fs::directory_iterator it(BackupDir(), ec);
  // A folder that was never created means no backups yet, not a failure.
  if (ec == std::errc::no_such_file_or_directory) return std::vector<BackupFileInfo>{};
  if (ec) return Status::Error(describe("open", BackupDir(), ec));
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return Status::Error(describe("read", BackupDir(), ec));
    struct stat st {};
    // lstat describes a link itself, so a link is listed with its own size and is not followed to
    // a folder.
    if (::lstat(it->path().c_str(), &st) != 0) return Status::Error(errnoText("stat", it->path().string()));
    if (S_ISDIR(st.st_mode)) continue;
    std::string name = it->path().filename().string();
    entries.push_back({name, it->path().string(), int64_t(st.st_size), fileBackupTime(name, st.st_mtime)});
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops and the error
  // is seen only here. Without this check a partial list would pass as complete.
  if (ec) return Status::Error(describe("read", BackupDir(), ec));
  // Sorting by name first and then stably by time puts the newest first and keeps files of the
  // same time in name order.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.time > b.time; });

  std::vector<BackupFileInfo> files;
  for (const auto& e : entries) {
    // The id is the position in this listing, so it can change as files come and go; the name is
    // what the other calls take. A file that fails the check is still listed, marked invalid.
    files.push_back({std::to_string(files.size()), e.name, e.size, FormatSize(e.size), e.time.Format(),
                     CheckSqliteFile(e.path).ok()});
  }
  return files;
}

BackupPathInfo DatabaseBackupService::GetBackupPathInfo() const {
  BackupPathInfo info;
  info.DbPath = dal::DBPath();
  info.BackupDir = BackupDir();
  struct stat st {};
  // Measures the main database file alone, without its log. If stat fails, DbSize keeps its
  // initial value.
  if (!info.DbPath.empty() && ::stat(info.DbPath.c_str(), &st) == 0) info.DbSize = int64_t(st.st_size);
  info.DbSizeText = FormatSize(info.DbSize);
  std::error_code ec;
  for (fs::directory_iterator it(info.BackupDir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (!it->is_directory(ec)) ++info.BackupCount;
  return info;
}

Result<int64_t> DatabaseBackupService::DeleteBackupFiles(const std::vector<std::string>& names) const {
  int64_t removed = 0;
  for (const auto& name : names) {
    auto path = BackupFilePath(name);
    std::error_code ec;
    // Only bare names of files in the backup folder are acted on; the listing shows no folders.
    if (!path || fs::is_directory(fs::symlink_status(*path, ec))) continue;
    // A file already gone gives false without an error and is neither counted nor reported. A real
    // error stops the run, and files removed before it stay removed.
    if (fs::remove(*path, ec)) {
      ++removed;
    } else if (ec) {
      return Status::Error("删除备份文件 " + name + " 失败：" + describe("remove", *path, ec));
    }
  }
  return removed;
}

Result<std::string> DatabaseBackupService::ImportBackupFile(const std::string& path) const {
  if (path.empty()) return Status::Error("未选择要导入的备份文件");
  const fs::path source = fs::path(path).lexically_normal();
  if (auto s = CheckSqliteFile(source.string()); !s) return s;

  const fs::path dir = BackupDir();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Status::Error("创建备份目录失败：" + describe("mkdir", dir, ec));

  const std::string name = source.filename().string();
  if (sameFile(resolved(source).parent_path(), dir)) return name;

  const std::string part = partPath((dir / name).string());
  // A failed copy may leave part of the file behind, so it is removed before the error is
  // returned.
  if (auto s = copyFile(source.string(), part); !s) {
    ::unlink(part.c_str());
    return Status::Error("导入备份文件失败：" + s.message());
  }
  auto imported = linkUnderFreeName(part, dir, name);
  if (!imported) return Status::Error("导入备份文件失败：" + imported.error());
  return *imported;
}

Status DatabaseBackupService::ExportBackupFile(const std::string& name, const std::string& target) const {
  if (name.empty()) return Status::Error("备份文件名不能为空");
  if (target.empty()) return Status::Error("未选择保存位置");
  auto source = BackupFilePath(name);
  std::error_code ec;
  // A refused name and a missing file give the same message.
  if (!source || !fs::is_regular_file(*source, ec)) return Status::Error("备份文件不存在：" + name);
  if (sameFile(*source, target) || resolved(*source) == resolved(target))
    return Status::Error("保存位置与备份文件相同，请选择其它位置");
  // Has to come before copyInto, which replaces the file at the target.
  if (isLiveDatabase(target)) return Status::Error("不能覆盖正在使用的数据库文件，请选择其它位置");
  if (auto s = copyInto(*source, fs::path(target).lexically_normal().string()); !s)
    return Status::Error("导出备份文件失败：" + s.message());
  return Status::Ok();
}

}  // namespace cv::service::database
