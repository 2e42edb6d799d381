/*
 * Turns the finished menu trees into JSON by mutual recursion: a node converts its child list, and
 * the list converts its nodes.
 */
#include "app/dto/system/menu_trees.h"

#include <nlohmann/json.hpp>

namespace cv::dto::system {

nlohmann::json ToJson(const SeleteTree& node) {
  return {{"id", node.Id}, {"label", node.Label}, {"children", ToJson(node.Children)}};
}

nlohmann::json ToJson(const std::vector<SeleteTree>& nodes) {
  // Starting from an explicit array makes an empty list come out as [], since a default json value
  // would be null.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& node : nodes) list.push_back(ToJson(node));
  return list;
}

static nlohmann::json ToJson(const MenuMetaResponse& meta) {
  return {{"title", meta.Title}, {"icon", meta.Icon}, {"link", meta.Link}, {"noCache", meta.NoCache}};
}

// A childless entry gives null here, while an empty list passed to the vector overload directly
// gives [].
nlohmann::json ToJson(const MenuMetaTreeResponse& entry) {
  return {{"name", entry.Name},
          {"path", entry.Path},
          {"redirect", entry.Redirect},
          {"component", entry.Component},
          {"hidden", entry.Hidden},
          {"alwaysShow", entry.AlwaysShow},
          {"meta", ToJson(entry.Meta)},
          {"children", entry.Children.empty() ? nlohmann::json(nullptr) : ToJson(entry.Children)},
          {"query", entry.Query}};
}

nlohmann::json ToJson(const std::vector<MenuMetaTreeResponse>& entries) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& entry : entries) list.push_back(ToJson(entry));
  return list;
}

}  // namespace cv::dto::system
