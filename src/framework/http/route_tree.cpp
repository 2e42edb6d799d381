/*
 * Stores routes as a tree with one level per path segment and finds a path's route by depth-first
 * search. Add and Match cut their text with the same Segments function, so a pattern and a path
 * line up segment by segment. Add walks down from the root, creating missing nodes, and puts the
 * route on the last one. Match hands the search to Matcher::Walk, which records parameters on the
 * way down and takes them back when a branch fails.
 */
#include "framework/http/route_tree.h"

#include <map>
#include <stdexcept>

namespace cv::http {

struct RouteTree::Node {
  std::map<std::string, std::unique_ptr<Node>, std::less<>> fixed;
  std::unique_ptr<Node> param;  // ":name" or "*name" child, told apart by `catchAll`
  std::string paramName;
  bool catchAll = false;
  std::unique_ptr<Route> route;
};

RouteTree::RouteTree() : root_(std::make_unique<Node>()) {}
RouteTree::~RouteTree() = default;
RouteTree::RouteTree(RouteTree&&) noexcept = default;
RouteTree& RouteTree::operator=(RouteTree&&) noexcept = default;

// "/a/b/" -> "a", "b", "": the text after each slash.
static std::vector<std::string_view> Segments(std::string_view path) {
  // Precondition: `path` begins with a slash, which both callers check first. The views point into
  // the caller's text, so "/" gives one empty segment.
  std::vector<std::string_view> segments;
  path.remove_prefix(1);
  while (true) {
    size_t slash = path.find('/');
    segments.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) return segments;
    path.remove_prefix(slash + 1);
  }
}

void RouteTree::Add(std::string_view pattern, Route route) {
  auto fail = [&](const char* why) { throw std::logic_error("route " + std::string(pattern) + ": " + why); };
  if (!pattern.starts_with('/')) fail("must begin with /");
  std::vector<std::string_view> segments = Segments(pattern);
  Node* node = root_.get();
  for (size_t i = 0; i < segments.size(); ++i) {
    std::string_view segment = segments[i];
    bool isParam = segment.starts_with(':');
    bool isCatchAll = segment.starts_with('*');
    if (!isParam && !isCatchAll) {
      // The empty last segment of "/a/" lands here too, as a fixed child with the key "".
      auto& child = node->fixed[std::string(segment)];
      if (!child) child = std::make_unique<Node>();
      node = child.get();
      continue;
    }
    std::string_view name = segment.substr(1);
    if (name.empty()) fail("parameter without a name");
    if (isCatchAll && i + 1 != segments.size()) fail("a catch-all must be the last segment");
    // A node has one param slot, so "/u/:id" and "/u/:name/x" clash, as do ":id" and "*id".
    if (node->param && (node->paramName != name || node->catchAll != isCatchAll))
      fail("another parameter already stands at this place");
    if (!node->param) {
      node->param = std::make_unique<Node>();
      node->paramName = std::string(name);
      node->catchAll = isCatchAll;
    }
    node = node->param.get();
  }
  if (node->route) fail("registered twice");
  route.pattern = std::string(pattern);
  node->route = std::make_unique<Route>(std::move(route));
}

namespace {

struct Matcher {
  std::string_view path;
  std::vector<std::string_view> segments;
  PathParams& params;

  const Route* Walk(const RouteTree::Node& node, size_t i) const;
};

}  // namespace

const Route* RouteTree::Match(std::string_view path, PathParams& params) const {
  if (!path.starts_with('/')) return nullptr;
  Matcher matcher{path, Segments(path), params};
  return matcher.Walk(*root_, 0);
}

const Route* Matcher::Walk(const RouteTree::Node& node, size_t i) const {
  // A node that is only passed through by longer patterns has no route, so this yields nullptr and
  // the caller backs up.
  if (i == segments.size()) return node.route.get();
  std::string_view segment = segments[i];
  if (auto fixed = node.fixed.find(segment); fixed != node.fixed.end())
    if (const Route* route = Walk(*fixed->second, i + 1)) return route;
  if (!node.param) return nullptr;
  if (node.catchAll) {
    if (!node.param->route) return nullptr;
    // The rest of the path, from this segment on, slashes included.
    params.push_back({node.paramName, std::string(path.substr(segment.data() - path.data()))});
    return node.param->route.get();
  }
  if (segment.empty()) return nullptr;
  params.push_back({node.paramName, std::string(segment)});
  if (const Route* route = Walk(*node.param, i + 1)) return route;
  // Removes the value pushed above, so a failed branch leaves `params` as it found it.
  params.pop_back();
  return nullptr;
}

}  // namespace cv::http
