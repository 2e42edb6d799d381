/*
 * Turns flat menu rows into nested nodes and nested nodes into router entries. Both tree functions
 * hand id and parent pairs to ParentLinks, and NestUnder calls back for the node of each row it
 * places. BuildRouterMenus then walks such a tree from the top, calling itself for the children of
 * directories. The names, paths and components of the entries hang on the small predicates at the
 * end, so a change to one of them shifts several fields together.
 */
#include "app/service/system/menu_tree.h"

#include <cctype>

#include "app/service/tree_links.h"

namespace cv::service::system {

using dto::system::MenuForm;
using dto::system::MenuListResponse;
using dto::system::MenuListTreeResponse;
using dto::system::MenuMetaResponse;
using dto::system::MenuMetaTreeResponse;
using dto::system::SeleteTree;

// A row met again through a cycle of parent links (a row naming itself, or a loop in a
// database made elsewhere) is placed once only.
std::vector<SeleteTree> MenuSeleteToTree(const std::vector<SeleteTree>& list, int64_t parentId) {
  ParentLinks links;
  // One link per row in list order makes the callback's index a position in the list; skipping a
  // row here would shift every later index.
  for (const auto& node : list) links.Add(node.Id, node.ParentId);
  return NestUnder<SeleteTree>(links, parentId, [&](size_t at) {
    SeleteTree copy = list[at];
    // The input node may bring children of its own; the copy drops them, so that its subtree comes
    // from the parent links alone.
    copy.Children.clear();
    return copy;
  });
}

std::vector<MenuListTreeResponse> MenusToTree(const std::vector<MenuListResponse>& list, int64_t parentId) {
  ParentLinks links;
  for (const auto& menu : list) links.Add(menu.MenuId, menu.ParentId);
  return NestUnder<MenuListTreeResponse>(links, parentId, [&](size_t at) {
    MenuListTreeResponse node;
    // Assigning through the base part copies the row's fields and leaves the node's own Children
    // as constructed.
    static_cast<MenuListResponse&>(node) = list[at];
    return node;
  });
}

static MenuMetaResponse Meta(const MenuForm& menu, bool noCache, std::string link = {}) {
  return {menu.MenuName, menu.Icon, std::move(link), noCache};
}

std::vector<MenuMetaTreeResponse> BuildRouterMenus(const std::vector<MenuListTreeResponse>& nodes) {
  std::vector<MenuMetaTreeResponse> entries;
  for (const auto& node : nodes) {
    MenuMetaTreeResponse entry;
    entry.Name = GetRouteName(node);
    entry.Path = GetRoutePath(node);
    entry.Component = GetComponent(node);
    entry.Hidden = node.Visible == "1";
    entry.Meta = Meta(node, node.IsCache == 1);
    // Only a directory goes deeper; children of a page yield no entries. A directory without
    // children gets neither AlwaysShow nor the redirect.
    if (!node.Children.empty() && node.MenuType == "M") {
      entry.AlwaysShow = true;
      entry.Redirect = "noRedirect";
      entry.Children = BuildRouterMenus(node.Children);
    } else if (IsMenuFrame(node)) {
      // A top-level page: the layout outside, the page itself as its one child.
      MenuMetaTreeResponse child;
      child.Name = GetRouteNameOrDefault(node.RouteName, node.Path);
      child.Path = node.Path;
      child.Component = node.Component;
      child.Meta = Meta(node, node.IsCache == 1);
      child.Query = node.Query;
      entry.Children.push_back(std::move(child));
    } else if (node.ParentId == 0 && IsInnerLink(node)) {
      // Pages with is_frame 1 were taken by the branch before, so what arrives here is of another
      // type, such as a directory without children.
      entry.Meta = Meta(node, false);
      entry.Path = "/";
      MenuMetaTreeResponse child;
      child.Name = GetRouteNameOrDefault(node.RouteName, node.Path);
      child.Path = InnerLinkReplacePach(node.Path);
      child.Component = "InnerLink";
      // The child's path was rewritten with slashes, so the link keeps the address as stored.
      child.Meta = Meta(node, false, node.Path);
      entry.Children.push_back(std::move(child));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string GetRouteName(const MenuForm& menu) {
  return IsMenuFrame(menu) ? std::string() : GetRouteNameOrDefault(menu.RouteName, menu.Path);
}

std::string GetRoutePath(const MenuForm& menu) {
  std::string path = menu.Path;
  if (menu.ParentId != 0 && !IsInnerLink(menu)) path = InnerLinkReplacePach(path);
  // A top-level directory "system" gives "/system"; with another is_frame value it stays "system".
  if (menu.ParentId == 0 && menu.MenuType == "M" && menu.IsFrame == 1) return "/" + path;
  if (IsMenuFrame(menu)) return "/";
  return path;
}

std::string GetComponent(const MenuForm& menu) {
  // A top-level page gets "Layout" even when it names a component, because BuildRouterMenus puts
  // that component on the child entry.
  if (!menu.Component.empty() && !IsMenuFrame(menu)) return menu.Component;
  if (menu.Component.empty() && menu.ParentId != 0 && IsInnerLink(menu)) return "InnerLink";
  if (menu.Component.empty() && IsParentView(menu)) return "ParentView";
  return "Layout";
}

std::string GetRouteNameOrDefault(const std::string& routeName, const std::string& path) {
  std::string name = routeName.empty() ? path : routeName;
  // The cast matters because toupper is undefined for negative char values, which bytes beyond
  // ASCII can be.
  if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

static void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement is not itself replaced. `from`
  // must not be empty.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string InnerLinkReplacePach(const std::string& address) {
  std::string path = address;
  // The prefixes go first, since they could no longer be found once dots and colons are slashes.
  // After that "a.b:80/c" becomes "a/b/80/c".
  ReplaceAll(path, "http://", "");
  ReplaceAll(path, "https://", "");
  ReplaceAll(path, "www.", "");
  ReplaceAll(path, ".", "/");
  ReplaceAll(path, ":", "/");
  return path;
}

bool IsMenuFrame(const MenuForm& menu) { return menu.ParentId == 0 && menu.MenuType == "C" && menu.IsFrame == 1; }

bool IsInnerLink(const MenuForm& menu) { return menu.IsFrame == 1 && menu.Path.starts_with("http"); }

bool IsParentView(const MenuForm& menu) { return menu.ParentId != 0 && menu.MenuType == "M"; }

}  // namespace cv::service::system
