#pragma once
// Telling what kind of address a text names.
#include <string_view>

namespace cv::ipaddress {

// Whether `ip` is an IPv4 or IPv6 address in plain notation (no zone, no port).
bool isValidIP(std::string_view ip);

// Whether `ip` is a loopback address (127.0.0.0/8, ::1). IPv4-mapped IPv6 addresses
// (::ffff:a.b.c.d) count as their IPv4 address, here and in isPrivateIP.
bool isLoopbackIP(std::string_view ip);

// Whether `ip` is a private, loopback, link-local, shared (100.64.0.0/10) or benchmark
// (198.18.0.0/15) address, or IPv6 unique-local (fc00::/7). Unparsable text is not private.
bool isPrivateIP(std::string_view ip);

}  // namespace cv::ipaddress
