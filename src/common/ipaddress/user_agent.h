#pragma once
// Browser and operating system named by a User-Agent text.
#include <string>
#include <string_view>

namespace cv::ipaddress {

struct UserAgentNames {
  std::string browser;  // "Edge", "Chrome", "Firefox", "Safari" or empty
  std::string os;       // "Windows", "macOS", "Android", "iOS", "Linux" or empty
};

// Tests, without regard to case, the marks of the browsers and systems in a fixed order
// (Edge before Chrome, macOS before iOS: an iPhone's text that says "like Mac OS X" reads
// as macOS). Text naming none gives empty names.
UserAgentNames parseUserAgent(std::string_view userAgent);

}  // namespace cv::ipaddress
