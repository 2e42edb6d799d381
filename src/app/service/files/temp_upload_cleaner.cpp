#include "app/service/files/temp_upload_cleaner.h"

#include <condition_variable>
#include <iostream>
#include <mutex>
#include <optional>
#include <stop_token>
#include <system_error>
#include <thread>

#include "common/utils/safe_path.h"

namespace cv::service::files {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::hours kUploadLifetime{24};

// The checked path of `entry` when it is an upload old enough to go; `kept` is the
// resolved upload folder.
std::optional<fs::path> StaleUpload(const fs::path& tempFolder, const fs::path& kept, const fs::directory_entry& entry,
                                    fs::file_time_type before) {
  std::error_code ec;
  if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) return std::nullopt;
  auto file = utils::SafeJoin(tempFolder, entry.path().filename().string());
  // A name the join reads otherwise (a backslash in it) is left alone.
  if (!file || file->filename() != entry.path().filename()) return std::nullopt;
  if (!kept.empty() && utils::IsInside(kept, *file)) return std::nullopt;
  auto written = fs::last_write_time(*file, ec);
  if (ec || written >= before) return std::nullopt;
  return *file;
}

}  // namespace

std::size_t RemoveStaleTempUploads(const fs::path& tempFolder, const fs::path& keptFolder, fs::file_time_type now) {
  if (tempFolder.empty()) return 0;
  std::error_code ec;
  fs::path kept = keptFolder.empty() ? fs::path() : fs::weakly_canonical(keptFolder, ec);
  if (ec) return 0;  // without knowing where the uploads lie, nothing is safe to remove
  std::size_t removed = 0;
  for (fs::directory_iterator it(tempFolder, ec), end; !ec && it != end; it.increment(ec)) {
    auto stale = StaleUpload(tempFolder, kept, *it, now - kUploadLifetime);
    std::error_code ignored;
    if (stale && fs::remove(*stale, ignored)) ++removed;
  }
  return removed;
}

struct TempUploadCleaner::Impl {
  std::mutex mu;
  std::condition_variable_any wake;
  std::jthread thread;  // last: it stops and joins before the members it waits on go
};

TempUploadCleaner::TempUploadCleaner(fs::path tempFolder, fs::path keptFolder, std::chrono::milliseconds period)
    : impl_(std::make_unique<Impl>()) {
  impl_->thread = std::jthread([impl = impl_.get(), tempFolder = std::move(tempFolder),
                                keptFolder = std::move(keptFolder), period](const std::stop_token& stop) {
    for (;;) {
      std::size_t removed = RemoveStaleTempUploads(tempFolder, keptFolder, fs::file_time_type::clock::now());
      if (removed > 0) std::cerr << "[临时文件清理] 已删除 " << removed << " 个过期的上传文件" << std::endl;
      std::unique_lock lock(impl->mu);
      impl->wake.wait_for(lock, stop, period, [] { return false; });
      if (stop.stop_requested()) return;
    }
  });
}

TempUploadCleaner::~TempUploadCleaner() = default;

}  // namespace cv::service::files
