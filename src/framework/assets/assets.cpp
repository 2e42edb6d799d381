/*
 * Finds an embedded file by its path and, quite apart from that lookup, names a content type from
 * the path's ending alone.
 */
#include "framework/assets/assets.h"

#include <array>
#include <utility>

namespace cv::assets {

std::optional<std::string_view> Find(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // A path of slashes alone is empty by now and finds nothing; no index page is filled in.
  if (path.empty()) return std::nullopt;
  for (size_t i = 0; i < kEmbeddedCount; ++i)
    if (kEmbedded[i].path == path) return kEmbedded[i].data;
  return std::nullopt;
}

std::string_view ContentType(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".pdf", "application/pdf"},
  }};
  // The dot is part of each ending, so "a.mjs" misses ".js" and "a.woff2" misses ".woff" whatever
  // the order; the match is case-sensitive, so "a.PNG" gets the default.
  for (auto& [ext, type] : kTypes)
    if (path.size() >= ext.size() && path.substr(path.size() - ext.size()) == ext) return type;
  return "application/octet-stream";
}

}  // namespace cv::assets
