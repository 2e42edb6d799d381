#include "framework/http/media_type.h"

#include <algorithm>

#include "framework/http/text.h"

namespace cv::http {

static bool IsSpecial(char c) { return std::string_view("()<>@,;:\\\"/[]?= ").find(c) != std::string_view::npos; }

// Reads a parameter value at the start of `s` and removes it (with what follows up to the
// next ';') from `s`.
static std::string TakeValue(std::string_view& s) {
  s = TrimBlanks(s);
  std::string value;
  if (!s.empty() && s.front() == '"') {
    size_t i = 1;
    for (; i < s.size() && s[i] != '"'; ++i) {
      // Only a special character is escaped, so a Windows path ("C:\\a\\b.png") survives.
      if (s[i] == '\\' && i + 1 < s.size() && IsSpecial(s[i + 1])) ++i;
      value += s[i];
    }
    s.remove_prefix(std::min(s.size(), i + 1));
  } else {
    size_t end = std::min(s.find(';'), s.size());
    value = std::string(TrimBlanks(s.substr(0, end)));
    s.remove_prefix(end);
  }
  size_t next = s.find(';');
  s = next == std::string_view::npos ? std::string_view() : s.substr(next + 1);
  return value;
}

MediaType ParseMediaType(std::string_view value) {
  MediaType result;
  size_t semi = value.find(';');
  result.type = AsciiLower(TrimBlanks(value.substr(0, semi)));
  std::string_view rest = semi == std::string_view::npos ? std::string_view() : value.substr(semi + 1);
  while (!rest.empty()) {
    size_t eq = rest.find('=');
    size_t semicolon = rest.find(';');
    if (eq == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < eq)) {
      rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
      continue;
    }
    std::string name = AsciiLower(TrimBlanks(rest.substr(0, eq)));
    rest.remove_prefix(eq + 1);
    std::string param = TakeValue(rest);
    if (!name.empty()) result.params.emplace(std::move(name), std::move(param));
  }
  return result;
}

}  // namespace cv::http
