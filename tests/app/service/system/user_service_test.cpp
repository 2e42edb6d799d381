/*
 * Checks the permission and lookup calls of the user service against rows in the test database,
 * written through the fixture's MakeRole, MakeUser and Exec. The permission test gives one user
 * two roles and then changes a menu row under them; the lookup test covers hits, misses and a
 * database that fails. A miss comes back as a record with UserId 0, so a caller has to look at the
 * id, while a failed query by id comes back as an error.
 */
#include "app/service/system/user_service.h"

#include "app/api_fixture.h"

namespace cv::service::system {
namespace {

using UserServiceTest = testing::ApiTest;

TEST_F(UserServiceTest, UserHasPermsOnlyThroughAnEnabledRoleAndAnEnabledMenu) {
  // Button 40101 carries "system:user:list", 40102 "system:user:add".
  int64_t enabled = MakeRole("查询员", {40101});
  int64_t disabled = MakeRole("停用角色", {40102}, "1");
  int64_t li = MakeUser("li", {enabled, disabled});
  auto users = NewUserService();

  struct Case {
    std::vector<std::string> perms;
    bool holds;
  } cases[] = {
      {{"system:user:list"}, true},
      {{"system:user:add"}, false},                     // only through a disabled role
      {{"system:user:add", "system:user:list"}, true},  // either string passes
      {{"system:user:List"}, false},                    // exact, case-sensitive
      {{"system:user:*"}, false},                       // no wildcards
      {{}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(users.UserHasPerms(li, c.perms), c.holds) << ::testing::PrintToString(c.perms);

  // The user, the role and its menu link stay as they are, so a yes here would mean the menu's own
  // status is not consulted.
  Exec("UPDATE sys_menu SET status = '1' WHERE menu_id = 40101");
  EXPECT_FALSE(users.UserHasPerms(li, {"system:user:list"}));
}

TEST_F(UserServiceTest, LooksUsersUpByExactNameAndById) {
  int64_t li = MakeUser("li", {});
  auto users = NewUserService();
  auto byName = users.GetUserByUsername("li");
  EXPECT_EQ(byName.UserId, li);
  EXPECT_EQ(byName.Status, "0");
  EXPECT_TRUE(password::Verify("secret12", byName.Password));
  EXPECT_EQ(users.GetUserByUsername("LI").UserId, 0);
  EXPECT_EQ(users.GetUserByUsername("").UserId, 0);

  auto byId = users.GetUserByUserId(li);
  ASSERT_TRUE(byId.ok());
  EXPECT_EQ(byId->UserName, "li");
  EXPECT_EQ(byId->NickName, "li昵称");
  EXPECT_EQ(users.GetUserByUserId(999)->UserId, 0);

  // A failing database is no missing user.
  Exec("ALTER TABLE sys_user RENAME TO sys_user_away");
  auto failed = users.GetUserByUserId(li);
  // Renamed back before the assertions, because ASSERT_FALSE returns from the test at once and the
  // table would stay away.
  Exec("ALTER TABLE sys_user_away RENAME TO sys_user");
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error().find("sys_user"), std::string::npos) << failed.error();
}

}  // namespace
}  // namespace cv::service::system
