/*
 * Makes login tokens from kernel random bytes written as hex, and compares two tokens without
 * stopping at the first difference.
 */
#include "app/token/login_token.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace cv::token {

Result<std::string> NewLoginToken() {
  unsigned char bytes[32];
  size_t filled = 0;
  while (filled < sizeof bytes) {
    ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
    // A signal may interrupt the call before it delivers bytes; filled is unchanged, so the same
    // request is repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Status::Error(std::string("无法生成登录令牌：") + std::strerror(errno));
    filled += size_t(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * sizeof bytes);
  for (unsigned char b : bytes) {
    // High half first: byte 0xA3 becomes "a3".
    text += kHex[b >> 4];
    text += kHex[b & 0xF];
  }
  return text;
}

bool SameToken(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differing bits accumulate in diff, so no later byte can cancel them.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace cv::token
