#pragma once
// Dates of HTTP headers (Last-Modified, If-Modified-Since): "Sun, 06 Nov 1994 08:49:37 GMT".
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace cv::http {

// `seconds` since 1970 in UTC as an HTTP date; the names are English whatever the locale.
std::string FormatHttpDate(std::time_t seconds);

// The seconds since 1970 of an HTTP date in the form FormatHttpDate writes (the one form
// browsers send); nullopt for any other text.
std::optional<std::time_t> ParseHttpDate(std::string_view text);

}  // namespace cv::http
