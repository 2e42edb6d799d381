#pragma once
// One engine for the four trees. A tree is stored flat in M's table: each node names its
// parent in pid and says in haschild whether it has children; the root row (id 0) comes
// with the database and is never written but for its haschild.
//
// Invariant: nodes are added only under a parent that exists and never move, a delete
// takes the whole subtree, and the parent's haschild follows its children. The walks over
// pid links keep a visited set, so a cycle in a foreign database cannot loop them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/service/baseset/reference_kinds.h"
#include "app/service/tree_links.h"
#include "common/utils/pinyin.h"
#include "framework/dal/query.h"
#include "framework/trim_space.h"

namespace cv::service::baseset {

// A search hit and its path of names from the top level down, joined by "/".
template <class M>
struct TreeHit {
  M node;
  std::string fullName;
};

template <class M>
class TreeService {
 public:
  TreeService(dal::Database& db, const TreeKind<M>& kind) : DB(db), kind_(kind) {}

  // Every row, the root included, by id.
  Result<std::vector<M>> GetAllList() const;
  // The rows but the root, by id; with a name, those whose name is LIKE %name%.
  Result<std::vector<M>> GetFlatList(const std::string& name) const;
  // The row of that id (the last of several); the zero record when none.
  Result<M> GetNodeById(int64_t id) const;
  // The row of exactly that name under that parent (the last of several); zero when none.
  Result<M> GetNodeByNameAndPid(const std::string& name, int64_t pid) const;
  // The rows but the root whose initials or name contain the trimmed keyword (LIKE, so
  // any case of ASCII letters), by id, each with its path; blank keyword: none, unread.
  Result<std::vector<TreeHit<M>>> SearchByKeyword(std::string_view keyword) const;

  // In one transaction: refuses a pid that no row has ("新增失败，父节点不存在"), a name
  // a child of pid holds ("新增<noun> <name> 失败，该名称在同一父节点下已存在") and a path
  // longer than the column that keeps it ("新增失败，<noun>的完整路径不能超过 N 个字符"), then
  // adds the node {name, its initials, pid, no children} and sets haschild 1 on the parent.
  Status CreateNode(const std::string& name, int64_t pid) const;
  // In one transaction: refuses the root ("根节点不允许修改"), a missing node ("修改失败，
  // 节点不存在"), a changed name a sibling holds ("修改<noun> <name> 失败，该名称在同一父
  // 节点下已存在！") and a longer name that makes the node's path, or one below it, longer
  // than the column that keeps it ("修改失败，<noun>的完整路径（含下级节点）不能超过 N 个字
  // 符"), then writes the name and its initials; pid and haschild stay. Returns the name it had.
  Result<std::string> UpdateNode(int64_t id, const std::string& name) const;
  // In one transaction: refuses the root ("根节点不允许删除") and a missing node ("删除失败，
  // 节点不存在"), then removes the node with every row below it and sets haschild 0 on its
  // parent when no child is left there. Returns the node removed.
  Result<M> DeleteNode(int64_t id) const;
  // In one transaction: every row but the root, then haschild 0 on the root.
  Status ClearAll() const;

  dal::Database& DB;

 private:
  std::string Name() const { return std::string(NameField(kind_.name).column); }
  std::string Noun() const { return std::string(kind_.noun); }
  // The last row the query finds; the zero record when none.
  static Result<M> Last(dal::Conn& c, dal::Query<M> query) { return query.Order("id DESC").First(c); }
  Result<M> Last(dal::Query<M> query) const {
    return DB.Run([&](dal::Conn& c) { return Last(c, std::move(query)); });
  }
  // The row holding exactly that name under pid; the zero record when none.
  Result<M> Sibling(dal::Conn& c, const std::string& name, int64_t pid) const {
    return Last(c, dal::Query<M>().Where(Name() + " = ?", {name}).Where("pid = ?", {pid}));
  }
  // The most characters a picked path may have: the cap of the column that keeps it.
  size_t PathCap() const { return dal::TextCap(kind_.pathTable, kind_.pathColumn); }
  std::string PathTooLong(std::string_view action, std::string_view below) const {
    return std::string(action) + "失败，" + Noun() + "的完整路径" + std::string(below) + "不能超过 " +
           std::to_string(PathCap()) + " 个字符";
  }
  Result<size_t> PrefixCharacters(dal::Conn& c, int64_t pid) const;
  Result<size_t> LongestTailCharacters(dal::Conn& c, int64_t id) const;
  const TreeKind<M>& kind_;
};

template <class M>
Result<std::vector<M>> TreeService<M>::GetAllList() const {
  return DB.Run([](dal::Conn& c) { return dal::Query<M>().Order("id").Find(c); });
}

template <class M>
Result<std::vector<M>> TreeService<M>::GetFlatList(const std::string& name) const {
  dal::Query<M> query;
  query.Where("id > 0");
  if (!name.empty()) query.Where(Name() + " LIKE ?", {"%" + name + "%"});
  return DB.Run([&](dal::Conn& c) { return query.Order("id").Find(c); });
}

template <class M>
Result<M> TreeService<M>::GetNodeById(int64_t id) const {
  return Last(dal::Query<M>().Where("id = ?", {id}));
}

template <class M>
Result<M> TreeService<M>::GetNodeByNameAndPid(const std::string& name, int64_t pid) const {
  return DB.Run([&](dal::Conn& c) { return Sibling(c, name, pid); });
}

template <class M>
Result<std::vector<TreeHit<M>>> TreeService<M>::SearchByKeyword(std::string_view keyword) const {
  std::vector<TreeHit<M>> hits;
  std::string word(TrimSpace(keyword));
  if (word.empty()) return hits;
  std::string like = "%" + word + "%";
  auto found = DB.Run([&](dal::Conn& c) {
    return dal::Query<M>()
        .Where("id > 0")
        .Where("pyjm LIKE ? OR " + Name() + " LIKE ?", {like, like})
        .Order("id")
        .Find(c);
  });
  if (!found) return found.status();
  if (found->empty()) return hits;
  auto all = GetAllList();
  if (!all) return all.status();
  ParentLinks links;
  for (const auto& row : *all) links.Add(row.Id, row.Pid);
  for (auto& node : *found) {
    // The root (id 0) ends the path without a name of its own; so does a broken chain.
    auto path = links.PathUp(node.Id, 0);
    std::string fullName;
    for (auto it = path.rbegin(); it != path.rend(); ++it)
      fullName += (fullName.empty() ? "" : "/") + (*all)[*it].*kind_.name;
    hits.push_back({std::move(node), std::move(fullName)});
  }
  return hits;
}

// The characters that the path of the node `pid` puts before a child's name: its names from
// the top level down, each followed by "/"; 0 for the root. The walk ends at the root, at a
// broken link or a row met twice, and once past the cap, which no path may reach anyway.
template <class M>
Result<size_t> TreeService<M>::PrefixCharacters(dal::Conn& c, int64_t pid) const {
  size_t characters = 0;
  std::unordered_set<int64_t> seen;
  for (int64_t at = pid; at != 0 && characters <= PathCap() && seen.insert(at).second;) {
    auto row = Last(c, dal::Query<M>().Where("id = ?", {at}));
    if (!row) return row.status();
    if (row->Id != at) break;
    characters += dal::TextCharacters((*row).*kind_.name) + 1;
    at = row->Pid;
  }
  return characters;
}

// The most characters that the paths below the node add to its own: "/" and a name for each
// level down to the deepest row, from one read of the links.
template <class M>
Result<size_t> TreeService<M>::LongestTailCharacters(dal::Conn& c, int64_t id) const {
  auto rows = dal::Query<M>().Columns("id, pid, " + Name()).Order("id").Find(c);
  if (!rows) return rows.status();
  ParentLinks links;
  for (const auto& row : *rows) links.Add(row.Id, row.Pid);
  // Children come after their parent in the walk: taken backwards, each row's tail is whole
  // before it is added to its parent's.
  std::unordered_map<int64_t, size_t> tails;
  auto below = links.Descendants(id);
  for (auto at = below.rbegin(); at != below.rend(); ++at) {
    const M& row = (*rows)[*at];
    size_t through = 1 + dal::TextCharacters(row.*kind_.name) + tails[row.Id];
    size_t& parent = tails[row.Pid];
    parent = std::max(parent, through);
  }
  return tails[id];
}

template <class M>
Status TreeService<M>::CreateNode(const std::string& name, int64_t pid) const {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    auto parent = Last(c, dal::Query<M>().Where("id = ?", {pid}));
    if (!parent) return parent.status();
    if (parent->Id != pid) return Status::Error("新增失败，父节点不存在");
    auto sibling = Sibling(c, name, pid);
    if (!sibling) return sibling.status();
    if (sibling->Id > 0) return Status::Error("新增" + Noun() + " " + name + " 失败，该名称在同一父节点下已存在");
    auto prefix = PrefixCharacters(c, pid);
    if (!prefix) return prefix.status();
    if (*prefix + dal::TextCharacters(name) > PathCap()) return Status::Error(PathTooLong("新增", ""));
    M node{};
    node.*kind_.name = name;
    node.Pyjm = utils::GetPinyinInitials(name);
    node.Pid = pid;
    if (auto id = dal::Insert(c, node); !id) return id.status();
    auto marked = dal::Query<M>().Where("id = ?", {pid}).Update(c, {{"haschild", int64_t(1)}});
    return marked ? Status::Ok() : marked.status();
  });
}

template <class M>
Result<std::string> TreeService<M>::UpdateNode(int64_t id, const std::string& name) const {
  if (id == 0) return Status::Error("根节点不允许修改");
  std::string old;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    auto node = Last(c, dal::Query<M>().Where("id = ?", {id}));
    if (!node) return node.status();
    if (node->Id == 0) return Status::Error("修改失败，节点不存在");
    old = (*node).*kind_.name;
    if (name != old) {
      auto sibling = Sibling(c, name, node->Pid);
      if (!sibling) return sibling.status();
      if (sibling->Id > 0 && sibling->Id != node->Id)
        return Status::Error("修改" + Noun() + " " + name + " 失败，该名称在同一父节点下已存在！");
    }
    // Only a longer name lengthens paths; a shorter one is let through even where a path
    // of a foreign database is over the cap already.
    if (dal::TextCharacters(name) > dal::TextCharacters(old)) {
      auto prefix = PrefixCharacters(c, node->Pid);
      if (!prefix) return prefix.status();
      auto tail = LongestTailCharacters(c, id);
      if (!tail) return tail.status();
      if (*prefix + dal::TextCharacters(name) + *tail > PathCap())
        return Status::Error(PathTooLong("修改", "（含下级节点）"));
    }
    auto changed =
        dal::Query<M>().Where("id = ?", {id}).Update(c, {{Name(), name}, {"pyjm", utils::GetPinyinInitials(name)}});
    return changed ? Status::Ok() : changed.status();
  });
  if (!s) return s;
  return old;
}

template <class M>
Result<M> TreeService<M>::DeleteNode(int64_t id) const {
  if (id == 0) return Status::Error("根节点不允许删除");
  M removed{};
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    auto node = Last(c, dal::Query<M>().Where("id = ?", {id}));
    if (!node) return node.status();
    if (node->Id == 0) return Status::Error("删除失败，节点不存在");
    removed = *node;
    // The subtree is collected from one read of the links, inside the transaction.
    auto rows = dal::Query<M>().Columns("id, pid").Order("id").Find(c);
    if (!rows) return rows.status();
    ParentLinks links;
    for (const auto& row : *rows) links.Add(row.Id, row.Pid);
    std::vector<dal::Value> doomed;
    for (size_t at : links.Descendants(id)) doomed.push_back(links.Id(at));
    doomed.push_back(id);
    if (auto gone = dal::Query<M>().WhereIn("id", doomed).Delete(c); !gone) return gone.status();
    auto left = dal::Query<M>().Where("pid = ?", {node->Pid}).Count(c);
    if (!left) return left.status();
    if (*left > 0) return Status::Ok();
    auto parent = dal::Query<M>().Where("id = ?", {node->Pid}).Update(c, {{"haschild", int64_t(0)}});
    return parent ? Status::Ok() : parent.status();
  });
  if (!s) return s;
  return removed;
}

template <class M>
Status TreeService<M>::ClearAll() const {
  return DB.Transaction([](dal::Conn& c) -> Status {
    if (auto gone = dal::Query<M>().Where("id > 0").Delete(c); !gone) return gone.status();
    auto root = dal::Query<M>().Where("id = 0").Update(c, {{"haschild", int64_t(0)}});
    return root ? Status::Ok() : root.status();
  });
}

}  // namespace cv::service::baseset
