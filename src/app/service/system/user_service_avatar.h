#pragma once
// Avatars of the user form: uploaded as "/upFiles/avatar/<time>.<ext>", renamed to carry
// the user's name once attached to a user.
#include <string>
#include <vector>

#include "framework/result.h"

namespace cv::service::system {

inline constexpr const char* kAvatarUrlPrefix = "/upFiles/avatar/";

// The avatar to store for `userName`. When `avatar` starts with kAvatarUrlPrefix, its last
// element names a file in the avatar folder, and userName + "_" + that name is a plain
// file name, the file is renamed to it and its address is answered; otherwise (no such
// file, a failed rename, any other text) `avatar` comes back as given. Only files inside
// the avatar folder are ever touched.
std::string AttachAvatar(const std::string& userName, const std::string& avatar);

// Whether the avatar's file name already begins with userName + "_".
bool AvatarCarriesName(const std::string& userName, const std::string& avatar);

}  // namespace cv::service::system

namespace cv::service::system {

// Deletes the file of a stored avatar address when it names a file inside the avatar
// folder; any other address, a missing file or a failed delete does nothing.
void RemoveAvatarFile(const std::string& avatar);

}  // namespace cv::service::system

namespace cv::upload {
struct File;
struct Result;
}  // namespace cv::upload

namespace cv::service::system {

// Stores an uploaded file in `folder` of the upload directory under the upload time,
// accepting only `types` (a file without a Content-Type passes). The uploader's refusal
// ("上传文件数据不全，无法保存", "文件缺少后缀", "文件格式不合法") or write error comes back.
cv::Result<upload::Result> StoreUploadedImage(const std::string& folder, std::vector<std::string> types,
                                              upload::File file);

}  // namespace cv::service::system
