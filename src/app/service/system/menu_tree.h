#pragma once
// Trees of menu rows, and the router entries the pages build their navigation from.
#include <cstdint>
#include <string>
#include <vector>

#include "app/dto/system/menu_form.h"
#include "app/dto/system/menu_trees.h"

namespace cv::service::system {

// The nodes whose parent is `parentId`, in list order, each with its own subtree; a row
// met again through a cycle of parent links is placed once only.
std::vector<dto::system::SeleteTree> MenuSeleteToTree(const std::vector<dto::system::SeleteTree>& list,
                                                      int64_t parentId);
std::vector<dto::system::MenuListTreeResponse> MenusToTree(const std::vector<dto::system::MenuListResponse>& list,
                                                           int64_t parentId);

// One router entry per node, in order (directories with their children; see the rules in
// the .cpp).
std::vector<dto::system::MenuMetaTreeResponse> BuildRouterMenus(
    const std::vector<dto::system::MenuListTreeResponse>& nodes);

// The entry's name: empty for a top-level page, else GetRouteNameOrDefault.
std::string GetRouteName(const dto::system::MenuForm& menu);
// The entry's path: "/" + path for a top-level directory, "/" for a top-level page, an
// outside link below the top level as InnerLinkReplacePach, else the path.
std::string GetRoutePath(const dto::system::MenuForm& menu);
// The menu's own component, else "InnerLink", "ParentView" or "Layout".
std::string GetComponent(const dto::system::MenuForm& menu);
// The route name, or the path when it is empty, with its first letter in upper case.
std::string GetRouteNameOrDefault(const std::string& routeName, const std::string& path);
// The address without "http://", "https://" and "www.", dots and colons made slashes.
std::string InnerLinkReplacePach(const std::string& address);

// A top-level page that is not an outside link.
bool IsMenuFrame(const dto::system::MenuForm& menu);
// A link shown inside the window: is_frame 1 and a path starting with "http".
bool IsInnerLink(const dto::system::MenuForm& menu);
// A directory below the top level.
bool IsParentView(const dto::system::MenuForm& menu);

}  // namespace cv::service::system
