#pragma once
// The tree shapes built from menu rows: the tree select of the menu and role pages, and
// the router entries the pages turn into their navigation.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/dto/system/menu_responses.h"

namespace cv::dto::system {

// A menu row with the rows below it.
struct MenuListTreeResponse : MenuListResponse {
  std::vector<MenuListTreeResponse> Children;
};

// One node of a tree select.
struct SeleteTree {
  int64_t Id = 0;
  std::string Label;
  int64_t ParentId = 0;  // not written to JSON
  std::vector<SeleteTree> Children;
};

struct MenuMetaResponse {
  std::string Title;
  std::string Icon;
  std::string Link;
  bool NoCache = false;
};

// One router entry.
struct MenuMetaTreeResponse {
  std::string Name;
  std::string Path;
  std::string Redirect;
  std::string Component;
  bool Hidden = false;
  bool AlwaysShow = false;
  MenuMetaResponse Meta;
  std::vector<MenuMetaTreeResponse> Children;  // none: "children" is null
  std::string Query;
};

// {"id", "label", "children"}; a leaf has "children": [].
nlohmann::json ToJson(const SeleteTree& node);
nlohmann::json ToJson(const std::vector<SeleteTree>& nodes);
// {"name", "path", "redirect", "component", "hidden", "alwaysShow", "meta", "children",
// "query"}; an entry without children has "children": null.
nlohmann::json ToJson(const MenuMetaTreeResponse& entry);
nlohmann::json ToJson(const std::vector<MenuMetaTreeResponse>& entries);

}  // namespace cv::dto::system
