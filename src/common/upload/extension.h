#pragma once
// The extension an uploaded file is stored under.
#include <string>
#include <string_view>
#include <vector>

namespace cv::upload {

// The part of the client's file name after its last "."; empty when there is no "." or
// the name ends in one. Its case is kept.
std::string FileExtension(std::string_view fileName);

// Whether `extension` is ASCII letters and digits only and, when `types` is not empty,
// one of the extensions of those content types, compared without regard to case. A type
// this system does not know of allows no extension.
bool ExtensionAllowed(std::string_view extension, const std::vector<std::string>& types);

}  // namespace cv::upload
