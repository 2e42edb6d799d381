/*
 * Maps the user row of a login: five members come from columns, the address, system and browser
 * are filled in separately.
 */
#include "app/dto/system/user_token_response.h"

namespace cv::dto::system {

const dal::Fields<UserTokenResponse>& UserTokenResponse::fields() {
  using R = UserTokenResponse;
  // Password has a column but no JSON key; giving it one would put the hash into replies.
  static const dal::Fields<R> f{{"user_id", "userId", &R::UserId},
                                {"user_name", "userName", &R::UserName},
                                {"nick_name", "nickName", &R::NickName},
                                {"password", "", &R::Password},
                                {"status", "status", &R::Status},
                                {"", "ipaddr", &R::Ipaddr},
                                {"", "os", &R::Os},
                                {"", "browser", &R::Browser}};
  return f;
}

}  // namespace cv::dto::system
