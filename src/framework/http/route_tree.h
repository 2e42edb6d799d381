#pragma once
// The routes of one method, as a tree of path segments. A pattern segment is a fixed text,
// ":name" (exactly one non-empty segment) or, last, "*name" (the rest of the path). At each
// place a fixed segment is tried first, then a parameter, then a catch-all; matching backs
// up when a branch leads nowhere. Matching is case-sensitive and a trailing slash counts
// as a segment of its own, so "/a/" and "/a" are different routes.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/http/handler.h"

namespace cv::http {

struct PathParam {
  std::string name;
  std::string value;
};
using PathParams = std::vector<PathParam>;

struct Route {
  HandlersChain handlers;
  std::string pattern;  // as registered: "/api/system/user/:userId"
};

class RouteTree {
 public:
  RouteTree();
  ~RouteTree();
  RouteTree(RouteTree&&) noexcept;
  RouteTree& operator=(RouteTree&&) noexcept;

  // Adds a route. A pattern that does not begin with "/", an empty parameter name, a
  // catch-all that is not last, two parameter names at one place, or a second route of
  // the same pattern are programming errors: std::logic_error.
  void Add(std::string_view pattern, Route route);

  // The route for `path` (already URL-decoded), its parameters appended to `params`;
  // nullptr when no route matches.
  const Route* Match(std::string_view path, PathParams& params) const;

  struct Node;  // opaque: defined where the tree is built

 private:
  std::unique_ptr<Node> root_;
};

}  // namespace cv::http
