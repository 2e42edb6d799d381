#pragma once
// Writing a file under a name nobody else holds.
#include <filesystem>
#include <string>
#include <string_view>

#include "framework/result.h"

namespace cv::upload {

// Writes `content` (permissions 0644) into `folder` as stem + "." + extension, or, when
// that name is taken, as stem + "_1." + extension, "_2", …; returns the name used. The
// name is claimed by creating the file exclusively, so two writers never share one. On a
// write failure the new file is removed and the file system's text returned.
cv::Result<std::string> WriteNewFile(const std::filesystem::path& folder, const std::string& stem,
                                     const std::string& extension, std::string_view content);

}  // namespace cv::upload
