#pragma once
// Stored file paths ("upFiles/avatar/a.png", "tempPic/x.png") mapped onto the disk.
#include <filesystem>
#include <string_view>

#include "framework/result.h"

namespace cv::upload {

// The file a stored path names, as an absolute path with symlinks resolved. Backslashes
// count as slashes and one leading "/" is dropped. A path that begins with the temporary
// folder's name lies in the temporary folder; any other in the upload folder, with a
// leading upload-folder name dropped (the folder's name alone names the folder itself).
// The rest goes through the one checked join: ".." or a result outside the folder (a
// symlink pointing out) is the error "非法文件路径". The file need not exist.
Result<std::filesystem::path> BuildUploadFilePath(std::string_view storedPath);

}  // namespace cv::upload
