#pragma once
// Asking the outside IP-location services, one after another, where an address lies.
#include <array>
#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/curl/request.h"
#include "common/ipaddress/ip_location.h"
#include "framework/result.h"

namespace cv::config {
struct SettingsSection;
}

namespace cv::ipaddress {

// One service: its address with "{ip}" in place of the address asked about, and the
// headers it wants.
struct Platform {
  std::string url;
  curl::TextMap header;
};
using Platforms = std::map<std::string, Platform, std::less<>>;

// The order in which the services are asked.
inline constexpr std::array<std::string_view, 4> platformOrder{"ip9", "tencent", "ipinfo", "ipapi"};

// The map service wants a browser's User-Agent.
inline constexpr std::string_view kTencentUserAgent = "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36";

// The services the settings enable, keyed as in platformOrder. Each host setting is a base
// URL with scheme (a trailing "/" is ignored); an empty host leaves its service out, and
// so does an empty map-service key.
Platforms platformsFromSettings(const config::SettingsSection& settings);

class IPQueryService {
 public:
  // Sends with `request`; no request goes out, or lasts, past `deadline`.
  IPQueryService(curl::Request request, curl::Clock::time_point deadline, Platforms platforms);

  // The reply body of the service `key` for `ip` (a valid address: it is put into the URL
  // as it stands). A service not in the table: "未知查询平台: " + key.
  Result<std::string> send(std::string_view key, std::string_view ip) const;

  // Each service's answer; an error when it cannot be asked, its reply is no JSON object
  // or has a field of the wrong kind, or it reports a failure. Missing fields read as
  // empty texts and zeros.
  Result<IPLocationData> QueryIP9(std::string_view ip) const;
  Result<IPLocationData> QueryTencent(std::string_view ip) const;
  Result<IPLocationData> QueryIpInfo(std::string_view ip) const;
  Result<IPLocationData> QueryIpApi(std::string_view ip) const;

  // Asks the services in platformOrder, skipping those that fail, until one places the
  // address in China (country "中国" or "CN"); the answers in the order asked.
  std::vector<IPLocationData> QueryAllPlatforms(std::string_view ip) const;

 private:
  curl::Request request_;
  curl::Clock::time_point deadline_;
  Platforms platforms_;
};

// A service over the configured services, each request cut off after `perRequest`.
IPQueryService NewIPQueryService(curl::Clock::time_point deadline,
                                 std::chrono::milliseconds perRequest = std::chrono::milliseconds(2500));

}  // namespace cv::ipaddress
