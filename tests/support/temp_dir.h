#pragma once
// A fresh folder per test, removed afterwards, and a copy of the shipped database in it.
#include <filesystem>
#include <string>

namespace cv::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  // Copies the shipped cvcontract.db into this folder; returns its path.
  std::string CopySeedDb(const std::string& name = "cvcontract.db") const;
  // Writes a file (parents made); returns its path.
  std::filesystem::path Write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

}  // namespace cv::testing
