#pragma once
// Trees kept flat: one row per node, naming its parent's id. Every walk here keeps a
// visited set, so parent links that form a cycle (only possible in a database made
// elsewhere and brought in by a restore) end the walk instead of looping for ever.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cv::service {

class ParentLinks {
 public:
  // One link per row, in row order: the row's id and its parent's id.
  void Add(int64_t id, int64_t parentId);

  // The id of the row at `at`.
  int64_t Id(size_t at) const { return ids_[at]; }

  // The rows (by position) whose parent is `id`, in row order.
  const std::vector<size_t>& Children(int64_t id) const;

  // Every row below `id`, depth first, each parent before its children and children in
  // row order; each row once, and never a row whose id is `id` itself.
  std::vector<size_t> Descendants(int64_t id) const;

  // The rows from the one with id `from` up through its parents, as long as the current
  // id is not `stopId` and a row has it; a row met twice ends the walk. Empty when `from`
  // is `stopId` or no row has it. With repeated ids the last row of an id counts.
  std::vector<size_t> PathUp(int64_t from, int64_t stopId) const;

 private:
  std::vector<int64_t> ids_, parents_;
  std::unordered_map<int64_t, std::vector<size_t>> children_;
  std::unordered_map<int64_t, size_t> byId_;
};

// The rows under `rootId` as nested trees: make(position) builds a node, whose `Children`
// then receive its own subtree. A row already placed, and a row with the root's own id,
// is not placed again.
template <class Node, class Make>
std::vector<Node> NestUnder(const ParentLinks& links, int64_t rootId, Make make) {
  std::unordered_set<int64_t> placed{rootId};
  auto nest = [&](auto& self, int64_t parent) -> std::vector<Node> {
    std::vector<Node> nodes;
    for (size_t at : links.Children(parent)) {
      if (!placed.insert(links.Id(at)).second) continue;
      Node node = make(at);
      node.Children = self(self, links.Id(at));
      nodes.push_back(std::move(node));
    }
    return nodes;
  };
  return nest(nest, rootId);
}

}  // namespace cv::service
