#pragma once
// The menu maintenance endpoints under "/system/menu". None writes an operation-log row.
namespace cv::http {
class Context;
}

namespace cv::controller::system {

struct MenuController {
  // GET "/system/menu/list": "data", the flat menu list under the name and status filters.
  void List(http::Context& ctx) const;
  // GET "/system/menu/treeselect": "data", the enabled menus as a tree.
  void Treeselect(http::Context& ctx) const;
  // GET "/system/menu/roleMenuTreeselect/:roleId": "menus", that tree, and "checkedKeys",
  // the role's enabled menu ids.
  void RoleMenuTreeselect(http::Context& ctx) const;
  // GET "/system/menu/:menuId": "data", the menu (menuId 0 when there is none).
  void Detail(http::Context& ctx) const;
  // POST "/system/menu": adds a menu whose name is new under its parent.
  void Create(http::Context& ctx) const;
  // PUT "/system/menu": rewrites a menu; its new name must be free under its new parent.
  void Update(http::Context& ctx) const;
  // DELETE "/system/menu/:menuId": removes a menu that has no children.
  void Remove(http::Context& ctx) const;
};

}  // namespace cv::controller::system
