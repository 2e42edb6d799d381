/*
 * Builds the binding tables for role requests: list filters, create and update bodies, and the
 * assignment of users to roles. The column names are empty because these descriptors name request
 * keys only. Paged requests start from PageFields and append their own filters, and the update
 * body extends the list used for create.
 */
#include "app/dto/system/role_requests.h"

namespace cv::dto::system {

const dal::Fields<RoleListRequest>& RoleListRequest::fields() {
  using R = RoleListRequest;
  static const dal::Fields<R> f = [] {
    auto out = PageFields<R>();
    out.insert(out.end(), {{"", "roleName", &R::RoleName},
                           {"", "status", &R::Status},
                           {"", "remark", &R::Remark},
                           {"", "createTimeBegin", &R::CreateTimeBegin},
                           {"", "createTimeEnd", &R::CreateTimeEnd},
                           {"", "selections", &R::Selections},
                           {"", "isTemplate", &R::IsTemplate}});
    return out;
  }();
  return f;
}

// A template because the list must be typed for the record that owns it; inherited members convert
// to pointers into the derived R. MenuIds has no entry, so code that reads the body has to fill it
// separately.
template <class R>
static dal::Fields<R> RoleFormFields() {
  return {{"", "roleName", &R::RoleName},
          {"", "roleSort", &R::RoleSort},
          {"", "menuCheckStrictly", &R::MenuCheckStrictly},
          {"", "status", &R::Status},
          {"", "remark", &R::Remark}};
}

const dal::Fields<CreateRoleRequest>& CreateRoleRequest::fields() {
  static const dal::Fields<CreateRoleRequest> f = RoleFormFields<CreateRoleRequest>();
  return f;
}

const dal::Fields<UpdateRoleRequest>& UpdateRoleRequest::fields() {
  using R = UpdateRoleRequest;
  // Puts roleId ahead of the five form fields, giving six descriptors.
  static const dal::Fields<R> f = [] {
    dal::Fields<R> out{{"", "roleId", &R::RoleId}};
    auto form = RoleFormFields<R>();
    out.insert(out.end(), form.begin(), form.end());
    return out;
  }();
  return f;
}

const dal::Fields<RoleAuthUserAllocatedListRequest>& RoleAuthUserAllocatedListRequest::fields() {
  using R = RoleAuthUserAllocatedListRequest;
  static const dal::Fields<R> f = [] {
    auto out = PageFields<R>();
    out.insert(out.end(),
               {{"", "roleId", &R::RoleId}, {"", "userName", &R::UserName}, {"", "phonenumber", &R::Phonenumber}});
    return out;
  }();
  return f;
}

// userIds is bound as one string: "3,7" arrives unsplit, and the caller has to parse the ids.
const dal::Fields<RoleAuthUserSelectAllRequest>& RoleAuthUserSelectAllRequest::fields() {
  using R = RoleAuthUserSelectAllRequest;
  static const dal::Fields<R> f{{"", "roleId", &R::RoleId}, {"", "userIds", &R::UserIds}};
  return f;
}

const dal::Fields<RoleAuthUserCancelRequest>& RoleAuthUserCancelRequest::fields() {
  using R = RoleAuthUserCancelRequest;
  static const dal::Fields<R> f{{"", "roleId", &R::RoleId}, {"", "userId", &R::UserId}};
  return f;
}

}  // namespace cv::dto::system
