#include "common/password/password.h"

#include <crypt.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace cv::password {
namespace {

constexpr int kCost = 10;
constexpr size_t kHashLength = 60;  // "$2b$10$" + 22 salt + 31 digest characters
constexpr size_t kSaltBytes = 16;

bool FillRandom(unsigned char* out, size_t size) {
  size_t filled = 0;
  while (filled < size) {
    ssize_t n = getrandom(out + filled, size - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    filled += size_t(n);
  }
  return true;
}

bool IsBcryptDigit(char ch) {
  return ch == '.' || ch == '/' || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

// "$2a$", "$2b$" or "$2y$", a two-digit cost from 04 to 31, "$", 53 characters of
// bcrypt's base-64 alphabet.
bool IsWellFormed(std::string_view hash) {
  if (hash.size() != kHashLength) return false;
  if (hash[0] != '$' || hash[1] != '2' || hash[3] != '$' || hash[6] != '$') return false;
  if (hash[2] != 'a' && hash[2] != 'b' && hash[2] != 'y') return false;
  if (hash[4] < '0' || hash[4] > '9' || hash[5] < '0' || hash[5] > '9') return false;
  int cost = (hash[4] - '0') * 10 + (hash[5] - '0');
  if (cost < 4 || cost > 31) return false;
  for (size_t i = 7; i < hash.size(); ++i) {
    if (!IsBcryptDigit(hash[i])) return false;
  }
  return true;
}

// Equal texts, taking the same time wherever they first differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

// bcrypt of `password` under `setting` (a salt or a whole hash); empty on failure.
std::string Hash(std::string_view password, const char* setting) {
  // crypt_rn wants a C string; IsAcceptableLength has excluded NUL bytes.
  std::string phrase(password);
  // The work area is 32 KiB: too large for a request thread's stack.
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  const char* out = crypt_rn(phrase.c_str(), setting, data.get(), int(sizeof(crypt_data)));
  std::string hash = out ? std::string(out) : std::string();
  explicit_bzero(phrase.data(), phrase.size());
  explicit_bzero(data.get(), sizeof(crypt_data));
  return hash;
}

}  // namespace

bool IsAcceptableLength(std::string_view password) {
  return password.size() <= kMaxPasswordBytes && password.find('\0') == std::string_view::npos;
}

std::string Generate(std::string_view password) {
  if (!IsAcceptableLength(password)) return "";
  unsigned char salt[kSaltBytes];
  if (!FillRandom(salt, sizeof salt)) return "";
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn("$2b$", kCost, reinterpret_cast<const char*>(salt), int(sizeof salt), setting,
                        int(sizeof setting))) {
    return "";
  }
  std::string hash = Hash(password, setting);
  return IsWellFormed(hash) ? hash : "";
}

bool Verify(std::string_view password, std::string_view hash) {
  if (!IsAcceptableLength(password) || !IsWellFormed(hash)) return false;
  std::string setting(hash);
  std::string computed = Hash(password, setting.c_str());
  return ConstantTimeEquals(computed, hash);
}

}  // namespace cv::password
