#pragma once
// Where the desktop window's pages come from. The HTTP engine's CORS check allows exactly
// kOrigin besides the loopback listener's own, so keep this the one place that spells it.

namespace cv::shell {

inline constexpr const char* kScheme = "cvapp";
inline constexpr const char* kOrigin = "cvapp://app";
inline constexpr const char* kStartUrl = "cvapp://app/";

}  // namespace cv::shell
