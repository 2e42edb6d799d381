/*
 * Holds the process-wide configuration and the base directory that relative paths are joined to.
 * InitConfigAt starts from the built-in values, resolves the paths, lays the settings file over
 * the settings and creates the folders; InitConfig first searches for the directory. AppConfig
 * returns a reference to the one object, so running the set-up again changes what its holders see.
 */
#include "config/config.h"

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "config/settings_file.h"
#include "framework/trim_space.h"

namespace fs = std::filesystem;

namespace cv::config {

namespace {

Config appConfig;
std::string baseDir = ".";

bool fileExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::status(p, ec));
}

void ensureDir(const std::string& path) {
  if (TrimSpace(path, " \t\r\n").empty()) return;
  std::error_code ec;
  if (!fs::is_directory(path, ec)) fs::create_directories(path, ec);
}

std::string executableDir() {
  std::error_code ec;
  // On Linux this link names the running program; if it cannot be read, the empty result makes
  // resolveBaseDir try the working directory.
  auto exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::string workingDir() {
  std::error_code ec;
  auto cwd = fs::current_path(ec);
  return ec ? std::string() : cwd.string();
}

}  // namespace

Config defaultConfig() { return Config{}; }

const Config& AppConfig() { return appConfig; }

std::string resolveBaseDir() {
  std::string exeDir = executableDir();
  std::string cwd = workingDir();
  if (!exeDir.empty() && fileExists(fs::path(exeDir) / "cvcontract.db")) return exeDir;
  if (!cwd.empty() && fileExists(fs::path(cwd) / "cvcontract.db")) return cwd;
  if (!exeDir.empty()) return exeDir;
  if (!cwd.empty()) return cwd;
  return ".";
}

std::string resolvePath(const std::string& path) {
  if (path.empty()) return path;
  std::string p = path;
  // Comes before the absolute test: with base "/opt/x", "data\a.db" becomes "/opt/x/data/a.db".
  std::replace(p.begin(), p.end(), '\\', '/');
  fs::path fp(p);
  if (!fp.is_absolute()) fp = fs::path(baseDir) / fp;
  return fp.lexically_normal().string();
}

void InitConfigAt(const std::string& dir) {
  appConfig = defaultConfig();
  // Must precede the resolvePath calls, which read baseDir.
  baseDir = dir;
  appConfig.Sqlite.Path = resolvePath(appConfig.Sqlite.Path);
  appConfig.Cvsoft.UpFilesPath = resolvePath(appConfig.Cvsoft.UpFilesPath);
  appConfig.Cvsoft.TempPicPath = resolvePath(appConfig.Cvsoft.TempPicPath);
  // Needs the resolved database path, whose folder holds the settings file.
  LoadSettingsFile((fs::path(appConfig.Sqlite.Path).parent_path() / kSettingsFileName).string(), appConfig.Settings);
  ensureDir(appConfig.Cvsoft.UpFilesPath);
  ensureDir(appConfig.Cvsoft.TempPicPath);
}

void InitConfig() { InitConfigAt(resolveBaseDir()); }

}  // namespace cv::config
