/*
 * Turns an avatar address into a path under the avatar folder of the configured upload directory,
 * then renames or deletes the file there. Both operations demand the address prefix first, build
 * paths through SafeJoin and collect file system failures in an error_code. Storing an image
 * stands apart from them and hands the file to a new uploader.
 */
#include "app/service/system/user_service_avatar.h"

#include <filesystem>
#include <system_error>

#include "common/upload/upload.h"
#include "common/utils/safe_path.h"
#include "config/config.h"

namespace cv::service::system {

namespace fs = std::filesystem;

static std::string LastElement(const std::string& avatar) {
  auto slash = avatar.find_last_of('/');
  // "/upFiles/avatar/17.png" gives "17.png"; a text ending in a slash gives an empty name, which
  // IsPlainName refuses.
  return slash == std::string::npos ? avatar : avatar.substr(slash + 1);
}

static bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string AttachAvatar(const std::string& userName, const std::string& avatar) {
  if (avatar.rfind(kAvatarUrlPrefix, 0) != 0) return avatar;
  std::string name = LastElement(avatar);
  std::string renamed = userName + "_" + name;
  // The joined name is checked too because userName may hold a separator: "a/b" would give
  // "a/b_17.png".
  if (!IsPlainName(name) || !IsPlainName(renamed)) return avatar;
  fs::path folder = fs::path(config::AppConfig().Cvsoft.UpFilesPath) / "avatar";
  auto from = utils::SafeJoin(folder, name);
  auto to = utils::SafeJoin(folder, renamed);
  std::error_code ec;
  if (!from || !to || !fs::is_regular_file(*from, ec)) return avatar;
  // A file already at the target name is replaced.
  fs::rename(*from, *to, ec);
  return ec ? avatar : kAvatarUrlPrefix + renamed;
}

bool AvatarCarriesName(const std::string& userName, const std::string& avatar) {
  return LastElement(avatar).rfind(userName + "_", 0) == 0;
}

}  // namespace cv::service::system

namespace cv::service::system {

void RemoveAvatarFile(const std::string& avatar) {
  if (avatar.rfind(kAvatarUrlPrefix, 0) != 0) return;
  fs::path folder = fs::path(config::AppConfig().Cvsoft.UpFilesPath) / "avatar";
  auto file = utils::SafeJoin(folder, avatar.substr(std::string(kAvatarUrlPrefix).size()));
  std::error_code ec;
  // fs::remove also deletes empty directories, so the type check limits it to files.
  if (file && *file != folder && fs::is_regular_file(*file, ec)) fs::remove(*file, ec);
}

}  // namespace cv::service::system

namespace cv::service::system {

cv::Result<upload::Result> StoreUploadedImage(const std::string& folder, std::vector<std::string> types,
                                              upload::File file) {
  auto uploader = upload::New(folder, {upload::SetLimitType(std::move(types))});
  uploader.SetFile(std::move(file));
  return uploader.Save();
}

}  // namespace cv::service::system
