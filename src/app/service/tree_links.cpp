/*
 * Indexes flat parent links by row position, so children and ancestors are found by hash lookup
 * instead of scanning. Add keeps all four containers in step, and both walks use its positions to
 * get back to ids and parents.
 */
#include "app/service/tree_links.h"

namespace cv::service {

void ParentLinks::Add(int64_t id, int64_t parentId) {
  // Both indexes take ids_.size() before the row is appended, which is the new row's position.
  children_[parentId].push_back(ids_.size());
  byId_[id] = ids_.size();
  ids_.push_back(id);
  parents_.push_back(parentId);
}

const std::vector<size_t>& ParentLinks::Children(int64_t id) const {
  static const std::vector<size_t> none;
  auto it = children_.find(id);
  return it == children_.end() ? none : it->second;
}

std::vector<size_t> ParentLinks::Descendants(int64_t id) const {
  std::vector<size_t> out;
  std::unordered_set<int64_t> seen{id};
  // An explicit stack: a deep chain must not exhaust the call stack.
  std::vector<size_t> stack;
  auto pushChildren = [&](int64_t parent) {
    const auto& kids = Children(parent);
    // Pushed in reverse because the stack pops last in, first out: children 4, 7 go on as 7, 4, so
    // 4 and its subtree come out first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  };
  pushChildren(id);
  while (!stack.empty()) {
    size_t at = stack.back();
    stack.pop_back();
    if (!seen.insert(ids_[at]).second) continue;
    out.push_back(at);
    pushChildren(ids_[at]);
  }
  return out;
}

std::vector<size_t> ParentLinks::PathUp(int64_t from, int64_t stopId) const {
  std::vector<size_t> path;
  std::unordered_set<int64_t> seen;
  for (int64_t id = from; id != stopId && seen.insert(id).second;) {
    auto it = byId_.find(id);
    if (it == byId_.end()) break;
    path.push_back(it->second);
    id = parents_[it->second];
  }
  return path;
}

}  // namespace cv::service
