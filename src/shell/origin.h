#pragma once
// Where the desktop window's pages come from. The origin itself is the engine's
// (framework/http/origins.h), whose CORS check allows exactly it besides the listener's own.
#include "framework/http/origins.h"

namespace cv::shell {

inline constexpr std::string_view kScheme = cv::http::kShellScheme;
inline constexpr std::string_view kOrigin = cv::http::kShellOrigin;
inline constexpr const char* kStartUrl = "cvapp://app/";

}  // namespace cv::shell
