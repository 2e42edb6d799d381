/*
 * Opens a zip held in memory through libzip and inflates its entries chunk by chunk against a
 * ByteBudget. Read merely collects what Stream delivers, so its size checks and error messages
 * come from there. The budget belongs to the caller and keeps shrinking from call to call, so
 * entries read with the same one share its cap.
 */
#include "common/excel/zip_archive.h"

#include <zip.h>

#include "common/excel/reader_messages.h"

namespace cv::excel {

bool ByteBudget::Take(std::uint64_t n) {
  // Comparing before subtracting keeps left_ from wrapping: with 10 left, taking 11 is refused and
  // left_ stays 10.
  if (n > left_) return false;
  left_ -= n;
  return true;
}

void ZipArchive::Closer::operator()(zip* archive) const { zip_discard(archive); }

Result<ZipArchive> ZipArchive::Open(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer; it reads the caller's bytes in place, which is why
  // they must outlive the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    return Status::Error(std::string(kNotAWorkbook));
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (archive == nullptr) {
    // A successful open hands source over to the archive; after a failed one it still has to be
    // freed here.
    zip_source_free(source);
    return Status::Error(std::string(kNotAWorkbook));
  }
  return ZipArchive(archive);
}

bool ZipArchive::Has(std::string_view name) const {
  return zip_name_locate(archive_.get(), std::string(name).c_str(), ZIP_FL_NOCASE) >= 0;
}

Status ZipArchive::Stream(std::string_view name, ByteBudget& budget,
                          const std::function<bool(std::string_view)>& sink) const {
  const std::string entry(name);
  zip_int64_t index = zip_name_locate(archive_.get(), entry.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return Status::Error(MissingPartMessage(entry));

  // The declared size is checked first so that a bomb fails before anything is inflated;
  // the count below catches an entry that lies about its size.
  zip_stat_t stat;
  zip_stat_init(&stat);
  // An entry without a recorded size skips this check and is held by the count alone. A size equal
  // to what is left passes.
  if (zip_stat_index(archive_.get(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
      stat.size > budget.left()) {
    return Status::Error(TooLargeMessage(budget.cap()));
  }

  zip_file_t* file = zip_fopen_index(archive_.get(), index, 0);
  if (file == nullptr) {
    return Status::Error(CorruptPartMessage(entry, zip_strerror(archive_.get())));
  }
  char buffer[64 * 1024];
  Status status;
  for (;;) {
    zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
    if (n < 0) {
      status = Status::Error(CorruptPartMessage(entry, zip_file_strerror(file)));
      break;
    }
    if (n == 0) break;
    // Each chunk is charged before sink sees it, so sink never receives bytes beyond the cap.
    if (!budget.Take(static_cast<std::uint64_t>(n))) {
      status = Status::Error(TooLargeMessage(budget.cap()));
      break;
    }
    if (!sink(std::string_view(buffer, static_cast<std::size_t>(n)))) break;
  }
  zip_fclose(file);
  return status;
}

Result<std::string> ZipArchive::Read(std::string_view name, ByteBudget& budget) const {
  std::string text;
  Status status = Stream(name, budget, [&](std::string_view chunk) {
    text.append(chunk);
    return true;
  });
  if (!status) return status;
  return text;
}

}  // namespace cv::excel
