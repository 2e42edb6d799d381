#pragma once
// The shared string table, kept as one buffer and offsets so that a table of many short
// strings costs little more than its text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/result.h"

namespace cv::excel {

class ByteBudget;
class ZipArchive;

class SharedStrings {
 public:
  // Reads the table at path in two passes: the first counts the shown text and holds
  // nothing, so that a table whose HeldBytes would pass max_held_bytes is refused
  // (TooMuchTextMessage) before any of it is kept; the second fills buffers of that exact
  // size. Errors when the part is malformed.
  static Result<SharedStrings> Read(const ZipArchive& archive, std::string_view path, ByteBudget& budget,
                                    std::uint64_t max_held_bytes);

  std::size_t size() const { return ends_.size(); }
  // The string at index; index must be below size().
  std::string_view At(std::size_t index) const;
  // The memory the table keeps: its text and one offset per string.
  std::uint64_t HeldBytes() const { return text_.size() + ends_.size() * sizeof(std::uint32_t); }

 private:
  friend class SharedStringsHandler;
  std::string text_;
  std::vector<std::uint32_t> ends_;  // end of string i in text_
};

}  // namespace cv::excel
