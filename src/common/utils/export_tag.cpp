/*
 * Looks up one value in a tag by cutting parts off its front; the width reader builds on that
 * look-up and takes a number only when the whole text parses.
 */
#include "common/utils/export_tag.h"

#include <charconv>
#include <cmath>

#include "framework/trim_space.h"

namespace cv::utils {

// Blanks and line breaks around a part, but not \v or \f.
static std::string_view TrimBlanks(std::string_view s) { return TrimSpace(s, " \t\r\n"); }

std::string parseExportTag(std::string_view tag, std::string_view key) {
  // One separator serves the whole tag: in "name=a,b;width=9" the comma stays in the title "a,b".
  const char sep = tag.find(';') != std::string_view::npos ? ';' : ',';
  while (!tag.empty()) {
    size_t end = tag.find(sep);
    std::string_view part = tag.substr(0, end);
    tag = end == std::string_view::npos ? std::string_view() : tag.substr(end + 1);
    size_t eq = part.find('=');
    if (eq == std::string_view::npos) continue;
    if (TrimBlanks(part.substr(0, eq)) == key) return std::string(TrimBlanks(part.substr(eq + 1)));
  }
  return "";
}

double ExportTagWidth(std::string_view tag, double fallback) {
  std::string text = parseExportTag(tag, "width");
  std::string_view s = text;
  // from_chars rejects a leading plus sign, so "+15" gives 15 only without it.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double width = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), width);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return fallback;
  // from_chars also reads "inf" and "nan", which are no usable widths.
  if (!std::isfinite(width) || width < 0) return fallback;
  return width;
}

}  // namespace cv::utils
