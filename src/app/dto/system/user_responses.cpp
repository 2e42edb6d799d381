/*
 * Maps the members of two user rows to their outside names: the list row to columns and JSON keys,
 * the export row to JSON keys and workbook column settings. Each table is built on the first call
 * of its fields() and then shared by reference.
 */
#include "app/dto/system/user_responses.h"

namespace cv::dto::system {

const dal::Fields<UserListResponse>& UserListResponse::fields() {
  using R = UserListResponse;
  // An entry ties a snake_case column and a camelCase key to a member. The names are plain
  // strings, so the compiler does not notice when a column is renamed.
  static const dal::Fields<R> f{{"user_id", "userId", &R::UserId},
                                {"user_name", "userName", &R::UserName},
                                {"nick_name", "nickName", &R::NickName},
                                {"email", "email", &R::Email},
                                {"phonenumber", "phonenumber", &R::Phonenumber},
                                {"sex", "sex", &R::Sex},
                                {"login_date", "loginDate", &R::LoginDate},
                                {"status", "status", &R::Status},
                                {"remark", "remark", &R::Remark},
                                {"create_time", "createTime", &R::CreateTime}};
  return f;
}

const dal::Fields<UserExportResponse>& UserExportResponse::fields() {
  using R = UserExportResponse;
  // Settings give heading and width: "name=用户账号,width=15" heads the account column, 15 wide.
  // LoginDate and CreateTime are strings here, so they must be formatted before the row is filled.
  static const dal::Fields<R> f{{"", "userId", &R::UserId},
                                {"", "userName", &R::UserName, dal::kNone, {}, "name=用户账号,width=15"},
                                {"", "nickName", &R::NickName, dal::kNone, {}, "name=用户昵称,width=15"},
                                {"", "sex", &R::Sex, dal::kNone, {}, "name=性别,width=10"},
                                {"", "phonenumber", &R::Phonenumber, dal::kNone, {}, "name=手机号码,width=18"},
                                {"", "email", &R::Email, dal::kNone, {}, "name=用户邮箱,width=25"},
                                {"", "status", &R::Status, dal::kNone, {}, "name=账号状态,width=14"},
                                {"", "remark", &R::Remark, dal::kNone, {}, "name=备注,width=32"},
                                {"", "loginDate", &R::LoginDate, dal::kNone, {}, "name=最后登录时间,width=22"},
                                {"", "createTime", &R::CreateTime, dal::kNone, {}, "name=创建时间,width=22"}};
  return f;
}

}  // namespace cv::dto::system
