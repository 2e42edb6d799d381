/*
 * Pins the browser and system names that parseUserAgent picks from a user agent string. One string
 * often mentions several products, so the cases fix which of the matching words wins, and that an
 * unmatched part comes back as an empty string.
 */
#include "common/ipaddress/user_agent.h"

#include <gtest/gtest.h>

namespace cv::ipaddress {
namespace {

// The Edge string also holds Chrome/ and Safari/, and the Android one also holds Linux. The iPhone
// gives macOS because its text says "like Mac OS X"; the iPad string lacks that phrase and gives
// iOS.
TEST(UserAgentTest, NamesBrowserAndSystemInTheFixedOrder) {
  struct Case {
    const char* ua;
    const char* browser;
    const char* os;
  } cases[] = {
      {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 "
       "Safari/537.36 Edg/120.0.0.0",
       "Edge", "Windows"},
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
       "Version/17.0 Mobile/15E148 Safari/604.1",
       "Safari", "macOS"},
      {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36", "Chrome",
       "Linux"},
      {"Mozilla/5.0 (X11; Linux x86_64) Chromium/120.0 Chrome/120.0 Safari/537.36", "", "Linux"},
      {"Mozilla/5.0 (Linux; Android 14) Gecko/20100101 Firefox/121.0", "Firefox", "Android"},
      {"Mozilla/5.0 (iPad; CPU OS 17_0) AppleWebKit/605.1.15", "", "iOS"},
      {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15",
       "Safari", "Linux"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    auto names = parseUserAgent(c.ua);
    EXPECT_EQ(names.browser, c.browser) << c.ua;
    EXPECT_EQ(names.os, c.os) << c.ua;
  }
}

}  // namespace
}  // namespace cv::ipaddress
