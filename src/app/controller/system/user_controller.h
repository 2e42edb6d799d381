#pragma once
// The user endpoints under "/system/user". Every change but the profile's and the avatar's
// writes an operation-log row after its commit.
namespace cv::http {
class Context;
}

namespace cv::controller::system {

struct UserController {
  // GET "/system/user/list": a page of users, "rows" and "total".
  void List(http::Context& ctx) const;
  // GET "/system/user/" and "/system/user/:userId": "roles", the roles the form may
  // offer (role 1 only on user 1's form); with an id also "data" (the user and its
  // enabled roles) and "roleIds".
  void Detail(http::Context& ctx) const;
  // POST "/system/user": a user with a new name, its password hashed, and its roles.
  void Create(http::Context& ctx) const;
  // PUT "/system/user": rewrites an existing user (never the password), and its roles
  // when "roleIds" is sent. User 1 and the logged-in user cannot be disabled.
  void Update(http::Context& ctx) const;
  // DELETE "/system/user/:userIds": removes users (never user 1 or oneself), their role
  // links and their avatar files.
  void Remove(http::Context& ctx) const;
  // POST "/system/user/importData": the users of a workbook, all rows or none.
  void ImportData(http::Context& ctx) const;
  // POST "/system/user/export": the users, or with "isTemplate" the import template, as a
  // workbook download.
  void Export(http::Context& ctx) const;
  // PUT "/system/user/resetPwd": sets a user's password (user 1's only by user 1).
  void ResetPwd(http::Context& ctx) const;
  // PUT "/system/user/editUserPwdById": sets a user's password against the old one.
  void EditUserPwdById(http::Context& ctx) const;
  // PUT "/system/user/resetPwdBatchByIds": one password for every listed user, or none.
  void ResetPwdBatchByIds(http::Context& ctx) const;
  // PUT "/system/user/changeStatus": enables or disables a user; user 1 and the logged-in
  // user cannot be disabled.
  void ChangeStatus(http::Context& ctx) const;
  // GET "/system/user/authRole/:userId": the user with its roles, and the roles to offer,
  // "flag" set on those the user holds.
  void AuthRole(http::Context& ctx) const;
  // PUT "/system/user/authRole": replaces the user's roles.
  void AddAuthRole(http::Context& ctx) const;
  // GET "/system/user/profile": the logged-in user, its roles and "roleGroup".
  void GetProfile(http::Context& ctx) const;
  // PUT "/system/user/profile": the logged-in user's nick name, e-mail, phone and sex.
  void UpdateProfile(http::Context& ctx) const;
  // PUT "/system/user/profile/updatePwd": the logged-in user's password, against the old.
  void UserProfileUpdatePwd(http::Context& ctx) const;
  // POST "/system/user/profile/avatar": stores an avatar and attaches it to the logged-in
  // user; "imgUrl" is its address.
  void UserProfileUpdateAvatar(http::Context& ctx) const;
  // POST "/system/user/userAvatar": stores an avatar for the user form; "imgUrl".
  void UserAvatar(http::Context& ctx) const;
  // PUT "/system/user/deleteUserAvatar": empties a user's avatar column.
  void DeleteUserAvatar(http::Context& ctx) const;
};

}  // namespace cv::controller::system
