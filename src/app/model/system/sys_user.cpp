/*
 * Maps a user account to its table columns and JSON keys, marking the key, two defaults and the
 * automatic times.
 */
#include "app/model/system/sys_user.h"

namespace cv::model::system {

const dal::Fields<SysUser>& SysUser::fields() {
  using R = SysUser;
  // The header's rule that the password hash never reaches JSON is kept in this table, so the
  // password entry must not be given a JSON key. sex and status carry "0" as default text, and
  // login_date has no automatic flag, unlike create_time and update_time.
  static const dal::Fields<R> f{{"user_id", "userId", &R::UserId, dal::kKey},
                                {"user_name", "userName", &R::UserName},
                                {"nick_name", "nickName", &R::NickName},
                                {"email", "email", &R::Email},
                                {"phonenumber", "phonenumber", &R::Phonenumber},
                                {"sex", "sex", &R::Sex, dal::kNone, "0"},
                                {"avatar", "avatar", &R::Avatar},
                                {"password", "", &R::Password},
                                {"login_date", "loginDate", &R::LoginDate},
                                {"status", "status", &R::Status, dal::kNone, "0"},
                                {"create_by", "createBy", &R::CreateBy},
                                {"create_time", "createTime", &R::CreateTime, dal::kAutoCreateTime},
                                {"update_by", "updateBy", &R::UpdateBy},
                                {"update_time", "", &R::UpdateTime, dal::kAutoUpdateTime},
                                {"remark", "remark", &R::Remark}};
  return f;
}

}  // namespace cv::model::system
