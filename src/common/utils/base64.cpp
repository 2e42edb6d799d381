/*
 * Strips line breaks first, since the length test and the group positions count only the remaining
 * characters, then turns each four characters into one to three bytes.
 */
#include "common/utils/base64.h"

namespace cv::utils {

static int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string chars;
  for (char c : text)
    if (c != '\r' && c != '\n') chars += c;
  if (chars.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (size_t at = 0; at < chars.size(); at += 4) {
    bool last = at + 4 == chars.size();
    int pad = 0;
    unsigned group = 0;
    for (size_t i = 0; i < 4; ++i) {
      char c = chars[at + i];
      // Padding is accepted only in the last two places of the last group; a digit after it is
      // refused, so "TQ=A" fails.
      if (c == '=' && last && i >= 2) {
        ++pad;
        group <<= 6;
        continue;
      }
      int v = SextetOf(c);
      if (v < 0 || pad > 0) return std::nullopt;
      group = (group << 6) | unsigned(v);
    }
    // Each "=" drops one byte: "TQ==" has the values 19 and 16, group becomes 0x4D0000, and only
    // "M" is written.
    out += char(group >> 16);
    if (pad < 2) out += char((group >> 8) & 0xff);
    if (pad < 1) out += char(group & 0xff);
  }
  return out;
}

}  // namespace cv::utils
