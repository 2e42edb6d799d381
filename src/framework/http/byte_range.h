#pragma once
// The Range header of a request for a file: one range of bytes is served, anything more
// elaborate gets the whole file, as the standard allows.
#include <cstdint>
#include <string_view>

namespace cv::http {

struct ByteRange {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

struct RangeChoice {
  enum Kind { kWhole, kPart, kUnsatisfiable } kind = kWhole;
  ByteRange part{};  // kPart only
};

// What to send of a file of `size` bytes for the Range header `header`: the whole file
// (no header, another unit, several ranges, a malformed one), one part ("bytes=0-99",
// "bytes=100-", "bytes=-100", its end cut to the file), or nothing (a range that starts
// at or past the end, or an empty suffix).
RangeChoice ChooseRange(std::string_view header, std::uint64_t size);

}  // namespace cv::http
