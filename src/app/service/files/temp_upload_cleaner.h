#pragma once
// Uploads of the contract dialog wait in the temporary folder until the contract is saved;
// those removed in the dialog, or left behind when it was closed, are cleaned up here.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>

namespace cv::service::files {

// Removes the regular files directly in `tempFolder` last written more than a day before
// `now`. Nothing else goes: no folder, no link, nothing the checked join refuses, nothing
// inside `keptFolder` (the upload folder, should the two be one). Returns how many went; a
// missing folder removes none.
std::size_t RemoveStaleTempUploads(const std::filesystem::path& tempFolder, const std::filesystem::path& keptFolder,
                                   std::filesystem::file_time_type now);

// Runs RemoveStaleTempUploads on a thread of its own: at once, then every `period`, until
// the cleaner is destroyed (which waits for a run in progress).
class TempUploadCleaner {
 public:
  TempUploadCleaner(std::filesystem::path tempFolder, std::filesystem::path keptFolder,
                    std::chrono::milliseconds period = std::chrono::hours(24));
  ~TempUploadCleaner();
  TempUploadCleaner(const TempUploadCleaner&) = delete;
  TempUploadCleaner& operator=(const TempUploadCleaner&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cv::service::files
