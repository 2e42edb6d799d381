#pragma once
// Header values of the form `type; name=value; name="quoted value"` (Content-Type,
// Content-Disposition).
#include <map>
#include <string>
#include <string_view>

namespace cv::http {

struct MediaType {
  std::string type;                           // lower case: "multipart/form-data"
  std::map<std::string, std::string> params;  // names lower case, values unquoted
};

// Parses the value leniently: a parameter without "=" is skipped, an unclosed quote runs
// to the end. Empty text gives an empty type.
MediaType ParseMediaType(std::string_view value);

}  // namespace cv::http
