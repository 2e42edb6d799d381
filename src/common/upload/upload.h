#pragma once
// The upload service: stores one uploaded file under a folder of the upload directory, by
// the upload time, and tells the caller its stored name and address.
//
//   auto up = upload::New("avatar", {upload::SetLimitType({"image/jpeg", "image/png"})});
//   up.SetFile({file.fileName, 0, file.contentType, file.content});
//   auto saved = up.Save();  // saved->UrlPath + saved->FileName: "upFiles/avatar/2025…png"
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/result.h"

namespace cv::upload {

struct Config {
  std::string Driver;                  // "local" stores; "oss" stores nothing
  std::string SavePath;                // the folder written to, ending in "/"
  std::string UrlPath;                 // its address path, no leading "/", ending in "/"
  int64_t LimitSize = 0;               // largest size in bytes; 0: no limit
  std::vector<std::string> LimitType;  // accepted content types; empty: any
  bool RandomName = false;             // not consulted
  std::string DirName;                 // the folder given to New
};

struct File {
  std::string FileName;  // as the client named it
  int64_t FileSize = 0;  // 0 when unknown
  std::string FileType;  // the part's Content-Type
  std::string FileContent;
};

// The stored file (not to be confused with cv::Result, the value-or-error).
struct Result {
  std::string OriginalName;
  std::string FileName;  // the stored name
  int64_t FileSize = 0;
  std::string FileType;
  std::string SavePath;
  std::string UrlPath;
  std::string Url;  // base address + "/" + UrlPath + FileName
};

using Option = std::function<void(Config&)>;

class Upload {
 public:
  explicit Upload(Config config) : config_(std::move(config)) {}

  const upload::Config& config() const { return config_; }
  void SetFile(File file) { file_ = std::move(file); }

  // Stores the file as the local time yyyymmddhhmmss, "." and the client's extension (its
  // case kept); when that name is taken, "_1", "_2", … follow the time, so no upload
  // replaces another. The extension must be letters and digits only and, when LimitType is
  // set, one that belongs to a listed type ("jpg" or "jpeg" for "image/jpeg"). Errors:
  // "上传文件数据不全，无法保存" (no file or empty content), "文件缺少后缀",
  // "文件大小超出限制", "文件格式不合法", or the file system's text. Nothing is written
  // unless every check passed; a failed write leaves no file behind.
  cv::Result<upload::Result> Save() const;
  // Save as if it were `now`.
  cv::Result<upload::Result> SaveAt(std::time_t now) const;

 private:
  upload::Config config_;
  std::optional<File> file_;
};

// An Upload into the folder `dir` of the configured upload directory, driver "local", no
// limits; then each option in turn. `dir` is the caller's own folder name ("avatar",
// "background"), never request text.
Upload New(const std::string& dir, const std::vector<Option>& options = {});

// The option that accepts only these content types (compared exactly).
Option SetLimitType(std::vector<std::string> types);

}  // namespace cv::upload
