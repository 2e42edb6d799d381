/*
 * Maps user rows to JSON and adds the role list for the logged-in user's answer.
 */
#include "app/dto/system/user_detail_response.h"

#include <nlohmann/json.hpp>

namespace cv::dto::system {

// Two entries are one-sided on purpose: password has a column but an empty key, which keeps the
// hash out of the JSON, and admin has a key but no column, so code must set it.
const dal::Fields<UserDetailResponse>& UserDetailResponse::fields() {
  using R = UserDetailResponse;
  static const dal::Fields<R> f{{"user_id", "userId", &R::UserId},
                                {"user_name", "userName", &R::UserName},
                                {"nick_name", "nickName", &R::NickName},
                                {"email", "email", &R::Email},
                                {"phonenumber", "phonenumber", &R::Phonenumber},
                                {"sex", "sex", &R::Sex},
                                {"avatar", "avatar", &R::Avatar},
                                {"password", "", &R::Password},
                                {"login_date", "loginDate", &R::LoginDate},
                                {"status", "status", &R::Status},
                                {"create_time", "createTime", &R::CreateTime},
                                {"remark", "remark", &R::Remark},
                                {"", "admin", &R::Admin}};
  return f;
}

nlohmann::json ToJson(const AuthUserInfoResponse& info) {
  // The cast selects the base record, whose table does not know Roles; they are therefore added
  // next, beside the user's keys instead of nested under them.
  nlohmann::json j = dal::ToJson(static_cast<const UserDetailResponse&>(info));
  j["roles"] = dal::ToJson(info.Roles);
  return j;
}

}  // namespace cv::dto::system
