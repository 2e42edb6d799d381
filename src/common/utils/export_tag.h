#pragma once
// Reading the export tag of a field descriptor: "name=用户账号,width=15".
#include <string>
#include <string_view>

namespace cv::utils {

// The value of `key` in the tag: pairs are separated by ";" when the tag holds one, else
// by ","; each pair splits at its first "=", blanks around key and value are dropped, a
// part without "=" is skipped, and the first pair with that key wins. "" when absent.
std::string parseExportTag(std::string_view tag, std::string_view key);

// The tag's "width" as a finite, non-negative number ("15", "22.5"); `fallback` when the
// width is absent or unreadable.
double ExportTagWidth(std::string_view tag, double fallback);

}  // namespace cv::utils
