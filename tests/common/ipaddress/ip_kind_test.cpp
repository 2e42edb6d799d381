/*
 * Runs one table of addresses through isValidIP, isLoopbackIP and isPrivateIP, which must agree on
 * how each text is parsed.
 */
#include "common/ipaddress/ip_kind.h"

#include <gtest/gtest.h>

namespace cv::ipaddress {
namespace {

TEST(IpKindTest, ClassifiesAddresses) {
  struct Case {
    const char* ip;
    bool valid, loopback, isPrivate;
  } cases[] = {
      {"192.168.1.10", true, false, true},
      {"10.0.0.1", true, false, true},
      {"172.16.0.1", true, false, true},
      {"172.31.255.255", true, false, true},
      {"172.32.0.1", true, false, false},
      {"100.64.0.1", true, false, true},
      {"100.128.0.1", true, false, false},
      {"198.19.255.255", true, false, true},
      {"198.20.0.1", true, false, false},
      {"169.254.1.1", true, false, true},
      {"127.0.0.1", true, true, true},
      {"127.8.8.8", true, true, true},
      {"8.8.8.8", true, false, false},
      {"::1", true, true, true},
      {"fe80::1", true, false, true},
      {"fd12::1", true, false, true},
      {"fc00::1", true, false, true},
      {"2001:db8::1", true, false, false},
      {"::ffff:192.168.1.1", true, false, true},  // a mapped IPv4 address is that address
      {"::ffff:127.0.0.1", true, true, true},
      {"abc", false, false, false},
      {"", false, false, false},
      {"1.2.3", false, false, false},
      {"1.2.3.4:80", false, false, false},
      {"fe80::1%eth0", false, false, false},
      {"localhost", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isValidIP(c.ip), c.valid) << c.ip;
    EXPECT_EQ(isLoopbackIP(c.ip), c.loopback) << c.ip;
    EXPECT_EQ(isPrivateIP(c.ip), c.isPrivate) << c.ip;
  }
}

}  // namespace
}  // namespace cv::ipaddress
