#pragma once
// The origins the system's own pages run under. Only these may read replies across
// origins (CORS), and the loopback listener answers only requests addressed to itself.
#include <string>
#include <string_view>
#include <vector>

namespace cv::http {

// The custom URI scheme of the desktop shell, and the origin of the pages it shows.
inline constexpr std::string_view kShellScheme = "cvapp";
inline constexpr std::string_view kShellOrigin = "cvapp://app";

// The loopback listener's address and port.
inline constexpr std::string_view kLoopbackHost = "127.0.0.1";
inline constexpr int kLoopbackPort = 3002;

// The Host values a request to the loopback listener on `port` may carry:
// "127.0.0.1:PORT" and "localhost:PORT".
inline std::vector<std::string> LoopbackHosts(int port) {
  return {std::string(kLoopbackHost) + ":" + std::to_string(port), "localhost:" + std::to_string(port)};
}

// The origins of pages served by the loopback listener on `port`.
inline std::vector<std::string> LoopbackOrigins(int port) {
  std::vector<std::string> origins;
  for (auto& host : LoopbackHosts(port)) origins.push_back("http://" + host);
  return origins;
}

}  // namespace cv::http
