/*
 * Checks how a user's roles are listed and how a menu, found by its name, is linked to the roles
 * of a user. Roles and users are made per test through the fixture, and results are read back from
 * the link table.
 */
#include "app/service/system/role_service.h"

#include "app/api_fixture.h"

namespace cv::service::system {
namespace {

using RoleServiceTest = testing::ApiTest;

constexpr int64_t kMyMessages = 6;  // the seed's "我的消息"

TEST_F(RoleServiceTest, EnsureMenuPermissionLinksTheMenuToEachRoleThatLacksIt) {
  int64_t has = MakeRole("有消息", {kMyMessages});
  int64_t lacks = MakeRole("无消息", {});
  int64_t off = MakeRole("停用", {}, "1");
  int64_t li = MakeUser("li", {has, lacks, off});
  // Counts rows instead of testing for presence, so a duplicate link would show as 2.
  auto links = [&](int64_t role) {
    return Number("SELECT count(*) FROM sys_role_menu WHERE role_id = ? AND menu_id = ?", {role, kMyMessages});
  };

  auto roles = NewRoleService();
  roles.EnsureMenuPermission(li, "我的消息");
  // The repeated call must find the links already there and add none.
  roles.EnsureMenuPermission(li, "我的消息");
  EXPECT_EQ(links(has), 1);
  EXPECT_EQ(links(lacks), 1);
  EXPECT_EQ(links(off), 1);  // whatever the role's status

  int64_t before = Number("SELECT count(*) FROM sys_role_menu");
  // A name that matches no menu adds no link at all.
  roles.EnsureMenuPermission(li, "没有这个菜单");
  EXPECT_EQ(Number("SELECT count(*) FROM sys_role_menu"), before);
}

TEST_F(RoleServiceTest, UserRolesAreTheEnabledOnesAndKeysDependOnTheIdAlone) {
  int64_t on = MakeRole("启用", {});
  int64_t off = MakeRole("停用", {}, "1");
  int64_t li = MakeUser("li", {on, off});
  auto roles = NewRoleService().GetRoleListByUserId(li);
  ASSERT_EQ(roles.size(), 1u);
  EXPECT_EQ(roles[0].RoleId, on);
  EXPECT_EQ(roles[0].RoleName, "启用");
  // The id list keeps the disabled role that the role list above leaves out.
  EXPECT_EQ(NewRoleService().GetRoleIdsByUserId(li), (std::vector<int64_t>{on, off}));

  // User 1 gets admin and li gets common, whatever roles li holds.
  EXPECT_EQ(RoleService::GetRoleKeysByUserId(1), std::vector<std::string>{"admin"});
  EXPECT_EQ(RoleService::GetRoleKeysByUserId(li), std::vector<std::string>{"common"});
}

}  // namespace
}  // namespace cv::service::system
