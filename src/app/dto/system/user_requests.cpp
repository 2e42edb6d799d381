/*
 * Builds the binding tables for user requests, from list filters to profile, password, role and
 * avatar changes. Columns are left empty, as the entries name request keys only. The list request
 * extends PageFields, and the create and update bodies share one form list, so a key added there
 * reaches both.
 */
#include "app/dto/system/user_requests.h"

namespace cv::dto::system {

const dal::Fields<UserListRequest>& UserListRequest::fields() {
  using R = UserListRequest;
  // Paging fields come first and the nine filters after them; the lambda finishes the list before
  // the const static takes it.
  static const dal::Fields<R> f = [] {
    auto out = PageFields<R>();
    out.insert(out.end(), {{"", "userName", &R::UserName},
                           {"", "nickName", &R::NickName},
                           {"", "sex", &R::Sex},
                           {"", "phonenumber", &R::Phonenumber},
                           {"", "status", &R::Status},
                           {"", "loginDateBegin", &R::LoginDateBegin},
                           {"", "loginDateEnd", &R::LoginDateEnd},
                           {"", "selections", &R::Selections},
                           {"", "isTemplate", &R::IsTemplate}});
    return out;
  }();
  return f;
}

// Typed by R so that the create and update records can each get their own list from the same nine
// entries. RoleIds is left out and must be read from the body separately.
template <class R>
static dal::Fields<R> UserFormFields() {
  return {{"", "userName", &R::UserName},       {"", "nickName", &R::NickName}, {"", "email", &R::Email},
          {"", "phonenumber", &R::Phonenumber}, {"", "sex", &R::Sex},           {"", "avatar", &R::Avatar},
          {"", "password", &R::Password},       {"", "status", &R::Status},     {"", "remark", &R::Remark}};
}

const dal::Fields<CreateUserRequest>& CreateUserRequest::fields() {
  static const dal::Fields<CreateUserRequest> f = UserFormFields<CreateUserRequest>();
  return f;
}

const dal::Fields<UpdateUserRequest>& UpdateUserRequest::fields() {
  using R = UpdateUserRequest;
  // userId leads, followed by the nine form fields, ten in all.
  static const dal::Fields<R> f = [] {
    dal::Fields<R> out{{"", "userId", &R::UserId}};
    auto form = UserFormFields<R>();
    out.insert(out.end(), form.begin(), form.end());
    return out;
  }();
  return f;
}

const dal::Fields<EditUserPwdRequest>& EditUserPwdRequest::fields() {
  using R = EditUserPwdRequest;
  static const dal::Fields<R> f{
      {"", "userId", &R::UserId}, {"", "oldPassword", &R::OldPassword}, {"", "newPassword", &R::NewPassword}};
  return f;
}

// roleIds stays one string here, so "2,5" has to be split by the caller.
const dal::Fields<AddUserAuthRoleRequest>& AddUserAuthRoleRequest::fields() {
  using R = AddUserAuthRoleRequest;
  static const dal::Fields<R> f{{"", "userId", &R::UserId}, {"", "roleIds", &R::RoleIds}};
  return f;
}

// Status, user name and password have no entry, so sending those keys in a profile change does not
// bind them.
const dal::Fields<UpdateProfileRequest>& UpdateProfileRequest::fields() {
  using R = UpdateProfileRequest;
  static const dal::Fields<R> f{{"", "nickName", &R::NickName},
                                {"", "email", &R::Email},
                                {"", "phonenumber", &R::Phonenumber},
                                {"", "sex", &R::Sex}};
  return f;
}

// Unlike EditUserPwdRequest there is no userId key, so the account has to come from elsewhere than
// this request.
const dal::Fields<UserProfileUpdatePwdRequest>& UserProfileUpdatePwdRequest::fields() {
  using R = UserProfileUpdatePwdRequest;
  static const dal::Fields<R> f{{"", "oldPassword", &R::OldPassword}, {"", "newPassword", &R::NewPassword}};
  return f;
}

const dal::Fields<DeleteUserAvatarRequest>& DeleteUserAvatarRequest::fields() {
  using R = DeleteUserAvatarRequest;
  static const dal::Fields<R> f{{"", "userId", &R::UserId}};
  return f;
}

}  // namespace cv::dto::system
