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
  // Reads the table at path; errors when it is malformed.
  static Result<SharedStrings> Read(const ZipArchive& archive, std::string_view path,
                                    ByteBudget& budget);

  std::size_t size() const { return ends_.size(); }
  // The string at index; index must be below size().
  std::string_view At(std::size_t index) const;

 private:
  friend class SharedStringsHandler;
  std::string text_;
  std::vector<std::uint32_t> ends_;  // end of string i in text_
};

}  // namespace cv::excel
