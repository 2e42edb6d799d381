#pragma once
// The web pages laid into the program at build time (the folder frontend/dist).
#include <cstddef>
#include <optional>
#include <string_view>

namespace cv::assets {

struct Asset {
  std::string_view path;  // relative to frontend/dist, slash-separated, no leading slash
  std::string_view data;
};

extern const Asset kEmbedded[];
extern const size_t kEmbeddedCount;

// The bytes of the file at `path` ("index.html", "assets/x.js"; a leading "/" is allowed),
// or nothing when no such file was embedded.
std::optional<std::string_view> Find(std::string_view path);

// The content type to serve a file of that name with.
std::string_view ContentType(std::string_view path);

}  // namespace cv::assets
