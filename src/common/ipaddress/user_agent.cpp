/*
 * Lower-cases the text once, then runs two independent chains of substring tests; the first match
 * wins, so the order of the tests decides.
 */
#include "common/ipaddress/user_agent.h"

#include "framework/http/text.h"

namespace cv::ipaddress {

UserAgentNames parseUserAgent(std::string_view userAgent) {
  const std::string ua = http::AsciiLower(userAgent);
  auto has = [&ua](std::string_view mark) { return ua.find(mark) != std::string::npos; };

  UserAgentNames names;
  // Android's text usually says "linux" too, so plain Linux is tested last.
  if (has("windows")) names.os = "Windows";
  else if (has("mac os") || has("macintosh")) names.os = "macOS";
  else if (has("android")) names.os = "Android";
  else if (has("iphone") || has("ipad")) names.os = "iOS";
  else if (has("linux")) names.os = "Linux";

  // Edge's text also carries "chrome/", and Chrome's carries "safari/".
  if (has("edg/")) names.browser = "Edge";
  else if (has("chrome/") && !has("chromium")) names.browser = "Chrome";
  else if (has("firefox/")) names.browser = "Firefox";
  else if (has("safari/") && has("version/")) names.browser = "Safari";
  return names;
}

}  // namespace cv::ipaddress
