/*
 * Checks which permission strings and navigation rows a user gets through the linked roles,
 * against a seeded menu table. User 1 gets everything; other users get what their roles link to.
 * The two queries treat a disabled role differently.
 */
#include "app/service/system/menu_service.h"

#include <algorithm>

#include "app/api_fixture.h"

namespace cv::service::system {
namespace {

using MenuServiceTest = testing::ApiTest;

TEST_F(MenuServiceTest, PermissionStringsOfAUser) {
  auto menus = NewMenuService();
  EXPECT_EQ(menus.GetPermsByUserId(1), std::vector<std::string>{"*:*:*"});

  // A disabled role still hands over its strings here (the route checks refuse them).
  int64_t off = MakeRole("停用", {40101, 401}, "1");
  int64_t li = MakeUser("li", {off});
  auto perms = menus.GetPermsByUserId(li);
  std::sort(perms.begin(), perms.end());
  // Menu 401 gives the empty string and 40101 gives system:user:list, as the next step shows by
  // disabling 40101. Sorting makes the comparison independent of row order.
  EXPECT_EQ(perms, (std::vector<std::string>{"", "system:user:list"}));

  Exec("UPDATE sys_menu SET status = '1' WHERE menu_id = 40101");
  EXPECT_EQ(menus.GetPermsByUserId(li), std::vector<std::string>{""});
}

TEST_F(MenuServiceTest, NavigationRowsOfAUser) {
  auto menus = NewMenuService();
  auto all = menus.GetMenuMCListByUserId(1);
  EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](auto& m) { return m.MenuType == "M" || m.MenuType == "C"; }));
  EXPECT_EQ(int64_t(all.size()), Number("SELECT count(*) FROM sys_menu WHERE menu_type IN ('M', 'C')"));

  int64_t on = MakeRole("启用", {4, 401, 40101});
  int64_t off = MakeRole("停用", {403}, "1");
  int64_t li = MakeUser("li", {on, off});
  MakeRole("同名", {4});  // a second link to the same directory must not repeat it
  Exec("INSERT INTO sys_user_role (user_id, role_id) VALUES (?, (SELECT max(role_id) FROM sys_role))", {li});
  // Menu 4 is linked twice yet appears once; 40101 and the disabled role's 403 are absent.
  auto own = menus.GetMenuMCListByUserId(li);
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0].MenuId, 4);
  EXPECT_EQ(own[1].MenuId, 401);
}

}  // namespace
}  // namespace cv::service::system
