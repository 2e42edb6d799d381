#pragma once
// Read-only access to the entries of a zip archive held in memory (libzip).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/result.h"

struct zip;

namespace cv::excel {

// How many more uncompressed bytes a read may inflate; shared by every part of one read.
class ByteBudget {
 public:
  explicit ByteBudget(std::uint64_t cap) : cap_(cap), left_(cap) {}
  // Takes n bytes; false (and nothing taken) when fewer than n are left.
  bool Take(std::uint64_t n);
  std::uint64_t left() const { return left_; }
  std::uint64_t cap() const { return cap_; }

 private:
  std::uint64_t cap_;
  std::uint64_t left_;
};

class ZipArchive {
 public:
  // Opens the archive over bytes, which must outlive it; fails with kNotAWorkbook when
  // the bytes are no readable zip.
  static Result<ZipArchive> Open(std::string_view bytes);

  // True when an entry of that name exists (names compared without regard to case).
  bool Has(std::string_view name) const;

  // Inflates the entry and hands it to sink in chunks, charging budget for every byte.
  // Fails fast when the entry's declared size is beyond the budget, and stops when the
  // inflated bytes are. A sink that returns false ends the read early with success.
  Status Stream(std::string_view name, ByteBudget& budget,
                const std::function<bool(std::string_view chunk)>& sink) const;

  // The whole entry as one text, under the same budget.
  Result<std::string> Read(std::string_view name, ByteBudget& budget) const;

 private:
  struct Closer {
    void operator()(zip* archive) const;
  };
  explicit ZipArchive(zip* archive) : archive_(archive) {}
  std::unique_ptr<zip, Closer> archive_;
};

}  // namespace cv::excel
