#pragma once
// The role endpoints under "/system/role". Every change writes an operation-log row after
// its commit.
namespace cv::http {
class Context;
}

namespace cv::controller::system {

struct RoleController {
  // GET "/system/role/list": a page of roles, "rows" and "total".
  void List(http::Context& ctx) const;
  // GET "/system/role/:roleId": "data", the role (role id 0 when there is none).
  void Detail(http::Context& ctx) const;
  // GET "/system/role/authUser/allocatedList": a page of the users linked to the role.
  void RoleAuthUserAllocatedList(http::Context& ctx) const;
  // GET "/system/role/authUser/unallocatedList": a page of the users who hold no role.
  void RoleAuthUserUnallocatedList(http::Context& ctx) const;
  // POST "/system/role": a role with a new name and its menus.
  void Create(http::Context& ctx) const;
  // PUT "/system/role": rewrites a role; its menus only when "menuIds" is sent.
  void Update(http::Context& ctx) const;
  // DELETE "/system/role/:roleIds": removes the roles and their links, but never one the
  // logged-in operator holds (user 1 excepted).
  void Remove(http::Context& ctx) const;
  // PUT "/system/role/changeStatus": sets the status; an operator cannot disable a role
  // they hold (user 1 excepted).
  void ChangeStatus(http::Context& ctx) const;
  // POST "/system/role/export": the roles as a workbook download.
  void Export(http::Context& ctx) const;
  // PUT "/system/role/authUser/selectAll": grants the role to the listed users.
  void RoleAuthUserSelectAll(http::Context& ctx) const;
  // PUT "/system/role/authUser/cancel": withdraws the role from one user.
  void RoleAuthUserCancel(http::Context& ctx) const;
  // PUT "/system/role/authUser/cancelAll": withdraws the role from the listed users.
  void RoleAuthUserCancelAll(http::Context& ctx) const;
};

}  // namespace cv::controller::system
