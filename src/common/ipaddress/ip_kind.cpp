#include "common/ipaddress/ip_kind.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace cv::ipaddress {

namespace {

// The address as 16 bytes, IPv4 in its mapped form (::ffff:a.b.c.d).
std::optional<std::array<uint8_t, 16>> Parse(std::string_view text) {
  // inet_pton needs a terminated string, which a string_view does not promise.
  std::string ip(text);
  std::array<uint8_t, 16> bytes{};
  in_addr v4{};
  if (inet_pton(AF_INET, ip.c_str(), &v4) == 1) {
    bytes[10] = bytes[11] = 0xff;
    std::memcpy(&bytes[12], &v4, 4);
    return bytes;
  }
  if (inet_pton(AF_INET6, ip.c_str(), bytes.data()) == 1) return bytes;
  return std::nullopt;
}

bool IsMappedV4(const std::array<uint8_t, 16>& b) {
  for (int i = 0; i < 10; ++i)
    if (b[i] != 0) return false;
  return b[10] == 0xff && b[11] == 0xff;
}

// Whether the first `bits` bits of `b` (from `offset`) equal those of `prefix`.
bool InPrefix(const std::array<uint8_t, 16>& b, size_t offset, std::initializer_list<uint8_t> prefix, int bits) {
  size_t i = offset;
  for (uint8_t p : prefix) {
    int take = bits >= 8 ? 8 : bits;
    uint8_t mask = static_cast<uint8_t>(0xff << (8 - take));
    if ((b[i] & mask) != (p & mask)) return false;
    bits -= take;
    if (bits <= 0) return true;
    ++i;
  }
  return true;
}

bool V4In(const std::array<uint8_t, 16>& b, std::initializer_list<uint8_t> prefix, int bits) {
  return InPrefix(b, 12, prefix, bits);
}

bool IsLoopback(const std::array<uint8_t, 16>& b) {
  if (IsMappedV4(b)) return V4In(b, {127}, 8);
  std::array<uint8_t, 16> one{};
  one[15] = 1;
  return b == one;
}

}  // namespace

bool isValidIP(std::string_view ip) { return Parse(ip).has_value(); }

bool isLoopbackIP(std::string_view ip) {
  auto b = Parse(ip);
  return b && IsLoopback(*b);
}

bool isPrivateIP(std::string_view ip) {
  auto b = Parse(ip);
  if (!b) return false;
  if (IsLoopback(*b)) return true;
  if (IsMappedV4(*b))
    return V4In(*b, {10}, 8) || V4In(*b, {172, 16}, 12) || V4In(*b, {192, 168}, 16) || V4In(*b, {169, 254}, 16) ||
           V4In(*b, {100, 64}, 10) || V4In(*b, {198, 18}, 15);
  // Only genuine IPv6 gets here. The /7 accepts a first byte of 0xfc or 0xfd, the /10 accepts fe80
  // to febf.
  return InPrefix(*b, 0, {0xfc}, 7) || InPrefix(*b, 0, {0xfe, 0x80}, 10);
}

}  // namespace cv::ipaddress
