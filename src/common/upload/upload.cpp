/*
 * Checks one uploaded file and stores it under a name made from the time. New derives the disk
 * folder and the address path from the configured upload directory, then lets the options change
 * that Config. SetFile must come before Save, which runs through SaveAt: the checks go first, then
 * saveToLocal makes the folder and writes, and the name it returns goes into the result and its
 * address.
 */
#include "common/upload/upload.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/upload/extension.h"
#include "common/upload/folder_name.h"
#include "common/upload/new_file.h"
#include "config/config.h"

namespace cv::upload {

namespace fs = std::filesystem;

namespace {

// Empty when no domain is configured; the address built from it then starts with "/".
std::string BaseAddress() {
  const auto& cvsoft = config::AppConfig().Cvsoft;
  if (cvsoft.Domain.empty()) return "";
  return (cvsoft.SSL ? "https://" : "http://") + cvsoft.Domain;
}

std::string TimeStamp(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  // A four-digit year gives 14 characters plus the closing NUL, which fits in 16.
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

Status checkLimitSize(const Config& config, const File& file) {
  if (config.LimitSize > 0 && file.FileSize > 0 && file.FileSize > config.LimitSize)
    return Status::Error("文件大小超出限制");
  return Status::Ok();
}

Status checkLimitType(const Config& config, const File& file) {
  if (config.LimitType.empty() || file.FileType.empty()) return Status::Ok();
  if (std::find(config.LimitType.begin(), config.LimitType.end(), file.FileType) == config.LimitType.end())
    return Status::Error("文件格式不合法");
  return Status::Ok();
}

// The stored name is made of the time and the client's extension; the extension must be
// a plain word that belongs to the accepted types, so that no file lands under another
// folder's name or another kind than was checked.
Status checkLimitExtension(const Config& config, const std::string& extension) {
  return ExtensionAllowed(extension, config.LimitType) ? Status::Ok() : Status::Error("文件格式不合法");
}

cv::Result<std::string> saveToLocal(const Config& config, const File& file, const std::string& stem,
                                    const std::string& extension) {
  std::error_code error;
  if (!fs::is_directory(config.SavePath, error)) {
    // create_directories sets the code afresh, so only its own outcome is tested; a folder that
    // another request has just made is no error.
    fs::create_directories(config.SavePath, error);
    if (error) return Status::Error("mkdir " + config.SavePath + ": " + error.message());
  }
  return WriteNewFile(config.SavePath, stem, extension, file.FileContent);
}

}  // namespace

Upload New(const std::string& dir, const std::vector<Option>& options) {
  const std::string& upFiles = config::AppConfig().Cvsoft.UpFilesPath;
  Config config;
  config.Driver = "local";
  // `dir` must be relative, because joining an absolute path would replace upFiles. For
  // "/data/upFiles" and "avatar", SavePath is "/data/upFiles/avatar/" and UrlPath
  // "upFiles/avatar/".
  config.SavePath = (fs::path(upFiles) / dir).string() + "/";
  config.UrlPath = FolderName(upFiles) + "/" + dir + "/";
  std::replace(config.UrlPath.begin(), config.UrlPath.end(), '\\', '/');
  config.DirName = dir;
  // Options run last, so they can override the values set above.
  for (const auto& option : options) option(config);
  return Upload(std::move(config));
}

Option SetLimitType(std::vector<std::string> types) {
  // The closure owns the list and copies it into each Config, so one Option can serve several
  // Uploads.
  return [types = std::move(types)](Config& config) { config.LimitType = types; };
}

cv::Result<upload::Result> Upload::Save() const { return SaveAt(std::time(nullptr)); }

cv::Result<upload::Result> Upload::SaveAt(std::time_t now) const {
  const std::string base = BaseAddress();
  if (!file_ || file_->FileContent.empty()) return Status::Error("上传文件数据不全，无法保存");
  const std::string extension = FileExtension(file_->FileName);
  if (extension.empty()) return Status::Error("文件缺少后缀");
  if (auto s = checkLimitSize(config_, *file_); !s) return s;
  if (auto s = checkLimitType(config_, *file_); !s) return s;
  if (auto s = checkLimitExtension(config_, extension); !s) return s;

  std::string name = TimeStamp(now) + "." + extension;
  // With "oss" the name stays the plain time and extension. Otherwise the name really used,
  // perhaps with "_1", replaces it, so that the address matches the file on disk.
  if (config_.Driver != "oss") {
    auto saved = saveToLocal(config_, *file_, TimeStamp(now), extension);
    if (!saved) return saved.status();
    name = *saved;
  }
  return upload::Result{file_->FileName,
                        name,
                        file_->FileSize,
                        file_->FileType,
                        config_.SavePath,
                        config_.UrlPath,
                        base + "/" + config_.UrlPath + name};
}

}  // namespace cv::upload
