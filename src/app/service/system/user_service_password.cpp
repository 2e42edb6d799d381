#include "app/service/system/user_service_password.h"

#include "common/password/password.h"

namespace cv::service::system {

Result<std::string> HashNewPassword(std::string_view password) {
  // A request that forgets the password must not leave accounts open to anyone.
  if (password.empty()) return Status::Error("密码不能为空");
  if (!password::IsAcceptableLength(password)) return Status::Error("密码长度不能超过72个字节");
  std::string hash = password::Generate(password);
  if (hash.empty()) return Status::Error("密码加密失败");
  return hash;
}

}  // namespace cv::service::system
