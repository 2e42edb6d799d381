#pragma once
// The users: their list and maintenance, look-ups by id and by name, role grants, the bulk
// insert of the workbook import, and the permission test every route check ends in.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/dto/system/role_requests.h"
#include "app/dto/system/save_user.h"
#include "app/dto/system/user_detail_response.h"
#include "app/dto/system/user_requests.h"
#include "app/dto/system/user_responses.h"
#include "app/dto/system/user_token_response.h"
#include "app/service/list_query.h"
#include "framework/result.h"

namespace cv::dal {
class Database;
}

namespace cv::service::system {

class UserService {
 public:
  explicit UserService(dal::Database& db) : DB(db) {}

  // The user of that id; user id 0 when there is none. A failed read is its error, never
  // taken for a missing user.
  Result<dto::system::UserDetailResponse> GetUserByUserId(int64_t userId) const;
  // The stored status of the user of that id ("0" enabled); empty text when there is none.
  // The login check asks before every request: read without waiting for other statements.
  Result<std::string> GetUserStatus(int64_t userId) const;

  // Id, name, nick name, password hash and status of the user of exactly that name (the
  // highest id of several); user id 0 when there is none or the read fails.
  dto::system::UserTokenResponse GetUserByUsername(const std::string& userName) const;

  // The users under the request's filters, by user_id, selected as FindList says; paged
  // only when `page`.
  Result<ListPage<dto::system::UserListResponse>> GetUserList(bool page,
                                                              const dto::system::UserListRequest& request) const;

  // A page of the users linked to request.RoleId (`allocated`), or of the users who hold
  // no role at all; user name and phone filters by containment; disabled users included.
  ListPage<dto::system::UserListResponse> GetUserListByRoleId(
      const dto::system::RoleAuthUserAllocatedListRequest& request, bool allocated) const;

  // One transaction: refuses a name another user holds ("新增用户 <name> 失败，该用户名已经
  // 存在！") and a grant of role 1 by anyone but user 1 (MayRelinkRoles), then attaches the
  // avatar file (see AttachAvatar), inserts the user row (empty sex and status "0") and one
  // role link per id as given. An id that names no role fails with "角色不存在：<id>" and
  // writes nothing.
  Status CreateUser(const dto::system::SaveUser& user, const std::vector<int64_t>& roleIds, int64_t operatorId) const;

  // One transaction: the refusals, in this order: user 1's account changed by another
  // operator (MayChangeUser; a write carrying a password: MaySetPasswordOf), no such user
  // ("用户不存在"), a changed name another user holds ("修改用户 <name> 失败，该用户名已经存在！"),
  // a present status MaySetStatus refuses, role links MayRelinkRoles refuses. Then the
  // present fields of the user written (an avatar only when not empty, after AttachAvatar
  // unless it already carries the user name), then, when `roleIds` is given, the user's
  // role links replaced by them (an id that names no role fails as in CreateUser). Nothing
  // at all is written when no field is present. Returns the user as stored before.
  Result<dto::system::UserDetailResponse> UpdateUser(const dto::system::SaveUser& user,
                                                     const std::optional<std::vector<int64_t>>& roleIds,
                                                     int64_t operatorId) const;

  // The password of the user of that id set to the hash of `password`: refused for user 1
  // by anyone else (MaySetPasswordOf), for no such user ("用户不存在"), with `oldPassword`
  // for a wrong one ("旧密码输入错误"), then by HashNewPassword. Writes update_by when
  // given. Returns the user as stored before.
  Result<dto::system::UserDetailResponse> SetPassword(int64_t userId, std::string_view password,
                                                      std::optional<std::string_view> oldPassword,
                                                      std::optional<std::string> updateBy, int64_t operatorId) const;

  // What a delete removed: the users' names and their non-empty avatar paths.
  struct DeletedUsers {
    std::vector<std::string> Names;
    std::vector<std::string> Avatars;
  };
  // One transaction: refuses user 1 ("超级管理员无法删除！") and the operator ("当前登陆用户无法
  // 删除！"), then removes the users and their role links. The avatar files are the
  // caller's, after the commit.
  Result<DeletedUsers> DeleteUser(const std::vector<int64_t>& ids, int64_t operatorId) const;

  // One transaction: every user that `produce` hands to the insert function it is given,
  // in order, or none; the count inserted, or the first failure of an insert (a name
  // stored already: CreateUser's refusal) or of `produce` (rolled back). Users are inserted as they come, so none need
  // be held.
  using InsertUser = std::function<Status(const dto::system::SaveUser&)>;
  Result<int64_t> BatchImportUsers(const std::function<Status(const InsertUser&)>& produce) const;

  // One transaction: the refusals of UpdateUser for no field but the role links, then the
  // user's role links replaced by these roles, in order; an id that names no role fails as
  // in CreateUser. Returns the user as stored before.
  Result<dto::system::UserDetailResponse> AddAuthRole(int64_t userId, const std::vector<int64_t>& roleIds,
                                                      int64_t operatorId) const;

  // Empties the user's avatar column, refused for user 1 by anyone else (MayChangeUser);
  // the file stays. An unknown id changes nothing.
  Status CleanUserAvatar(int64_t userId, int64_t operatorId) const;

  // Refuses user 1 among the ids for anyone but user 1 (MaySetPasswordOf), then
  // HashNewPassword's refusals; then in one transaction every listed user gets the hash,
  // or none does; an unknown id fails with "用户不存在". The user names in id order.
  Result<std::vector<std::string>> BatchResetPwd(const std::vector<int64_t>& ids, std::string_view password,
                                                 const std::string& operatorName, int64_t operatorId) const;

  // Whether the user holds one of `perms` exactly, through an enabled role linked to an
  // enabled menu. No wildcards and no exception for user 1; false for an empty list or a
  // failed read.
  bool UserHasPerms(int64_t userId, const std::vector<std::string>& perms) const;

  dal::Database& DB;
};

// A service over the process-wide database.
UserService NewUserService();

}  // namespace cv::service::system
