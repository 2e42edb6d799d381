/*
 * Builds flat menu rows in memory, nests them by parent id and turns the tree into the router
 * entries a front end reads. MenusToTree does the nesting from a given root id and
 * BuildRouterMenus chooses path, component and name from each row's type and level. The tests
 * cover directories, single top-level pages, links and damaged parent links, and need no database.
 */
#include "app/service/system/menu_tree.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace cv::service::system {
namespace {

using dto::system::MenuListResponse;

// By default isFrame is 1, an entry shown inside the window; 0 marks a link that opens outside.
MenuListResponse Menu(int64_t id, int64_t parent, std::string type, std::string path, std::string component = "",
                      int64_t isFrame = 1) {
  MenuListResponse m;
  m.MenuId = id;
  m.ParentId = parent;
  m.MenuType = std::move(type);
  m.Path = std::move(path);
  m.Component = std::move(component);
  m.IsFrame = isFrame;
  m.MenuName = "菜单" + std::to_string(id);
  m.Icon = "icon";
  m.Visible = "0";
  return m;
}

// Runs both steps as one, with 0 as the parent id of top-level rows.
std::vector<dto::system::MenuMetaTreeResponse> Routers(const std::vector<MenuListResponse>& rows) {
  return BuildRouterMenus(MenusToTree(rows, 0));
}

TEST(MenuTreeTest, DirectoriesWithTheirPages) {
  auto routers = Routers({Menu(1, 0, "M", "system"), Menu(10, 1, "C", "user", "system/user/index"),
                          Menu(11, 1, "M", "logs"), Menu(12, 11, "C", "operlog", "system/operlog/index")});
  ASSERT_EQ(routers.size(), 1u);
  const auto& system = routers[0];
  // The name is the path with its first letter in upper case, and a top-level directory's path
  // gains a leading slash: system gives System and /system.
  EXPECT_EQ(system.Name, "System");
  EXPECT_EQ(system.Path, "/system");
  EXPECT_EQ(system.Component, "Layout");
  EXPECT_TRUE(system.AlwaysShow);
  EXPECT_EQ(system.Redirect, "noRedirect");
  ASSERT_EQ(system.Children.size(), 2u);

  const auto& user = system.Children[0];
  EXPECT_EQ(user.Name, "User");
  EXPECT_EQ(user.Path, "user");
  EXPECT_EQ(user.Component, "system/user/index");
  // A page without children has null here, not an empty list.
  EXPECT_TRUE(dto::system::ToJson(user)["children"].is_null());

  const auto& logs = system.Children[1];  // a second-level directory
  EXPECT_EQ(logs.Component, "ParentView");
  EXPECT_TRUE(logs.AlwaysShow);
  EXPECT_EQ(logs.Redirect, "noRedirect");
  EXPECT_EQ(logs.Children.size(), 1u);
}

TEST(MenuTreeTest, TopLevelPageGetsTheLayoutAndItselfAsChild) {
  auto index = Menu(1, 0, "C", "index", "index");
  index.Query = "{\"a\":1}";
  auto routers = Routers({index});
  ASSERT_EQ(routers.size(), 1u);
  // The wrapper entry carries only the layout and the path /; the page's own name, path and query
  // move to its single child.
  EXPECT_EQ(routers[0].Name, "");
  EXPECT_EQ(routers[0].Path, "/");
  EXPECT_EQ(routers[0].Component, "Layout");
  ASSERT_EQ(routers[0].Children.size(), 1u);
  const auto& child = routers[0].Children[0];
  EXPECT_EQ(child.Name, "Index");
  EXPECT_EQ(child.Path, "index");
  EXPECT_EQ(child.Component, "index");
  EXPECT_EQ(child.Query, index.Query);
  EXPECT_EQ(routers[0].Query, "");
}

TEST(MenuTreeTest, LinksInsideAndOutsideTheWindow) {
  // A top-level directory whose path is an address, no children, no component.
  auto routers = Routers({Menu(1, 0, "M", "http://www.example.com:8080/docs")});
  ASSERT_EQ(routers.size(), 1u);
  EXPECT_EQ(routers[0].Path, "/");
  EXPECT_EQ(routers[0].Component, "Layout");
  ASSERT_EQ(routers[0].Children.size(), 1u);
  EXPECT_EQ(routers[0].Children[0].Path, "example/com/8080/docs");
  EXPECT_EQ(routers[0].Children[0].Component, "InnerLink");
  EXPECT_EQ(routers[0].Children[0].Meta.Link, "http://www.example.com:8080/docs");

  // Below the top level: an outside link is rewritten, a link inside keeps its address.
  EXPECT_EQ(GetRoutePath(Menu(2, 1, "C", "https://www.a.cn:9/x", "", 0)), "a/cn/9/x");
  auto inner = Menu(3, 1, "C", "https://a.cn/x");
  EXPECT_EQ(GetRoutePath(inner), "https://a.cn/x");
  EXPECT_EQ(GetComponent(inner), "InnerLink");
}

TEST(MenuTreeTest, ChildrenOfAPageAreNoEntriesAndLeavesOfTheSelectTreeHaveEmptyLists) {
  auto routers = Routers({Menu(1, 0, "M", "a"), Menu(2, 1, "C", "b", "b/index"), Menu(3, 2, "C", "c", "c/index")});
  ASSERT_EQ(routers[0].Children.size(), 1u);
  // Menu 3 hangs below page 2, not below a directory, so it gets no router entry.
  EXPECT_TRUE(routers[0].Children[0].Children.empty());

  // Fields are id, label, parent id and children. Row 3 is its own parent, so it is never reached
  // from root 0.
  std::vector<dto::system::SeleteTree> flat{{1, "a", 0, {}}, {2, "b", 1, {}}, {3, "self", 3, {}}};
  auto json = dto::system::ToJson(MenuSeleteToTree(flat, 0));
  EXPECT_EQ(json, nlohmann::json::parse(R"([{"id":1,"label":"a","children":[{"id":2,"label":"b","children":[]}]}])"));
}

TEST(MenuTreeTest, RouteNames) {
  EXPECT_EQ(GetRouteNameOrDefault("", "user"), "User");
  EXPECT_EQ(GetRouteNameOrDefault("MyRoute", "user"), "MyRoute");
  // A first character that is not an ASCII letter is left as it is.
  EXPECT_EQ(GetRouteNameOrDefault("", "用户"), "用户");
  EXPECT_EQ(GetRouteNameOrDefault("", ""), "");
}

TEST(MenuTreeTest, ParentLinksInACycleArePlacedOnce) {
  // A database made elsewhere: 2 and 3 name each other, 5 names itself.
  std::vector<MenuListResponse> rows{Menu(1, 0, "M", "a"), Menu(2, 3, "M", "b"), Menu(3, 2, "M", "c"),
                                     Menu(5, 5, "M", "e")};
  auto top = MenusToTree(rows, 0);
  // Nothing links 2, 3 or 5 to root 0, so only menu 1 is placed.
  ASSERT_EQ(top.size(), 1u);
  EXPECT_TRUE(top[0].Children.empty());
  // From root 2 the walk finds 3, whose child would be 2 again; the root is not placed a second
  // time, which ends the cycle.
  auto fromTwo = MenusToTree(rows, 2);
  ASSERT_EQ(fromTwo.size(), 1u);
  EXPECT_EQ(fromTwo[0].MenuId, 3);
  EXPECT_TRUE(fromTwo[0].Children.empty());
  EXPECT_TRUE(MenusToTree(rows, 5).empty());

  // The select tree keeps the same rule: root 3 has child 2, and 3 is not repeated below it.
  std::vector<dto::system::SeleteTree> select{{2, "b", 3, {}}, {3, "c", 2, {}}};
  auto picked = MenuSeleteToTree(select, 3);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].Id, 2);
  EXPECT_TRUE(picked[0].Children.empty());
}

}  // namespace
}  // namespace cv::service::system
