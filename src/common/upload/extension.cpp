/*
 * Cuts the extension from a client's file name and tests it against a table of content types. The
 * test for plain characters comes first, so it applies even when no types are listed.
 */
#include "common/upload/extension.h"

#include <algorithm>
#include <array>

#include "framework/http/text.h"

namespace cv::upload {

namespace {

struct TypeExtensions {
  std::string_view type;
  std::array<std::string_view, 2> extensions;
};

// The picture types the uploads accept, with the extensions such files carry.
constexpr std::array<TypeExtensions, 7> kTypes{{
    {"image/jpeg", {"jpg", "jpeg"}},
    {"image/jpg", {"jpg", "jpeg"}},
    {"image/png", {"png", ""}},
    {"image/svg+xml", {"svg", ""}},
    {"image/gif", {"gif", ""}},
    {"image/webp", {"webp", ""}},
    {"image/bmp", {"bmp", ""}},
}};

}  // namespace

std::string FileExtension(std::string_view fileName) {
  // The last dot counts: "a.tar.gz" gives "gz", and ".png" gives "png".
  size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return "";
  return std::string(fileName.substr(dot + 1));
}

bool ExtensionAllowed(std::string_view extension, const std::vector<std::string>& types) {
  // Letters and digits only: this keeps slashes, dots and NUL bytes out of a stored name.
  if (extension.empty() || !std::all_of(extension.begin(), extension.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      }))
    return false;
  if (types.empty()) return true;
  // Only the extension is lowered: "PNG" passes for "image/png", but a listed "IMAGE/PNG" matches
  // no row of the table.
  const std::string lower = http::AsciiLower(extension);
  for (const auto& type : types)
    for (const auto& known : kTypes)
      if (known.type == type &&
          std::find(known.extensions.begin(), known.extensions.end(), lower) != known.extensions.end())
        return true;
  return false;
}

}  // namespace cv::upload
