/*
 * Copies the text byte by byte, with a flag marking where a piece starts.
 */
#include "common/utils/camel_case.h"

namespace cv::utils {

std::string toCamelCase(std::string_view s) {
  std::string out;
  bool piece_start = true;
  for (char ch : s) {
    if (ch == '_') {
      // Repeated underscores just set the flag again: "a__b" gives "AB".
      piece_start = true;
      continue;
    }
    out.push_back(piece_start && ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch);
    piece_start = false;
  }
  return out;
}

}  // namespace cv::utils
