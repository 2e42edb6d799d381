#pragma once
// One engine for the name lists and the people lists: rows of one name in M's table, and
// for the people (M has Pyjm) the initials of that name, computed whenever it is written.
//
// Invariant: a people row's pyjm is GetPinyinInitials of its name; nothing a client sends
// reaches that column.
#include <cstdint>
#include <string>
#include <vector>

#include "app/dto/baseset/name_list_request.h"
#include "app/service/baseset/name_import.h"
#include "app/service/baseset/reference_kinds.h"
#include "app/service/list_query.h"
#include "common/utils/pinyin.h"
#include "framework/dal/query.h"

namespace cv::service::baseset {

template <class M>
class NameListService {
 public:
  NameListService(dal::Database& db, const NameListKind<M>& kind) : DB(db), kind_(kind) {}

  // The rows whose name (and, for people, initials) contain the filters, by id, selected
  // as FindList says; with selections the total is the number of rows answered. Paged
  // only when `paged`: pageSize 0 reads no row, a negative one every row.
  Result<ListPage<M>> GetList(const dto::baseset::NameListRequest& request, bool paged) const;
  // The row of exactly that name (the last of several); the zero record when none.
  Result<M> GetByName(const std::string& name) const;
  // The row of that id; the zero record when none.
  Result<M> GetById(int64_t id) const;

  // In one transaction: refuses a name a row holds (the kind's add refusal around the
  // name), then inserts one row with that name.
  Status Create(const std::string& name) const;
  // In one transaction: refuses a changed name another row holds (the kind's rename
  // refusal), then renames the row of that id; a missing row is "record not found".
  // Returns the name it had (empty for a missing row).
  Result<std::string> Update(int64_t id, const std::string& name) const;
  // In one transaction: deletes the rows of those ids (ids without a row are no error).
  // Returns the names of the rows found, in the order of the ids.
  Result<std::vector<std::string>> Delete(const std::vector<int64_t>& ids) const;
  // In one transaction: the names CheckNames accepts against the rows stored, inserted in
  // order, or none at all: CheckNames' refusal, or "导入失败：" and the write's error.
  // Returns the count.
  Result<int64_t> ImportNames(const std::vector<std::string>& names) const;

  dal::Database& DB;

 private:
  std::string Name() const { return std::string(NameField(kind_.name).column); }
  M Row(const std::string& name) const {
    M row{};
    row.*kind_.name = name;
    if constexpr (kHasInitials<M>) row.Pyjm = utils::GetPinyinInitials(name);
    return row;
  }
  // The last row the query finds; the zero record when none.
  static Result<M> Last(dal::Conn& c, dal::Query<M> query) { return query.Order("id DESC").First(c); }
  Result<M> Last(dal::Query<M> query) const {
    return DB.Run([&](dal::Conn& c) { return Last(c, std::move(query)); });
  }
  dal::Query<M> Named(const std::string& name) const { return dal::Query<M>().Where(Name() + " = ?", {name}); }
  // Whether a row other than `id` holds exactly that name.
  Result<bool> Taken(dal::Conn& c, const std::string& name, int64_t id) const {
    auto holder = Last(c, Named(name));
    if (!holder) return holder.status();
    return holder->Id > 0 && holder->Id != id;
  }
  static std::string Around(std::string_view before, const std::string& name, std::string_view after) {
    return std::string(before) + name + std::string(after);
  }
  const NameListKind<M>& kind_;
};

template <class M>
Result<ListPage<M>> NameListService<M>::GetList(const dto::baseset::NameListRequest& request, bool paged) const {
  using R = dto::baseset::NameListRequest;
  ListSpec<R> spec{.filters = {{NameField(kind_.name).column, &R::Name}},
                   .order = "id",
                   .selectedTotal = SelectedTotal::kRowsRead,
                   .zeroPageSizeReadsNone = true};
  if constexpr (kHasInitials<M>) spec.filters.push_back({"pyjm", &R::Pyjm});
  return FindList<M>(DB, spec, request, paged);
}

template <class M>
Result<M> NameListService<M>::GetByName(const std::string& name) const {
  return Last(Named(name));
}

template <class M>
Result<M> NameListService<M>::GetById(int64_t id) const {
  return Last(dal::Query<M>().Where("id = ?", {id}));
}

template <class M>
Status NameListService<M>::Create(const std::string& name) const {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    auto taken = Taken(c, name, 0);
    if (!taken) return taken.status();
    if (*taken) return Status::Error(Around(kind_.addTakenBefore, name, kind_.addTakenAfter));
    M row = Row(name);
    auto id = dal::Insert(c, row);
    return id ? Status::Ok() : id.status();
  });
}

template <class M>
Result<std::string> NameListService<M>::Update(int64_t id, const std::string& name) const {
  std::string old;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    auto current = Last(c, dal::Query<M>().Where("id = ?", {id}));
    if (!current) return current.status();
    old = (*current).*kind_.name;
    if (name != old) {
      auto taken = Taken(c, name, 0);
      if (!taken) return taken.status();
      if (*taken) return Status::Error(Around(kind_.renameTakenBefore, name, kind_.renameTakenAfter));
    }
    if (current->Id == 0) return Status::Error(kRecordNotFound);
    M row = Row(name);
    row.Id = id;
    auto changed = dal::UpdateColumns(c, row);
    return changed ? Status::Ok() : changed.status();
  });
  if (!s) return s;
  return old;
}

template <class M>
Result<std::vector<std::string>> NameListService<M>::Delete(const std::vector<int64_t>& ids) const {
  std::vector<std::string> names;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    for (int64_t id : ids) {
      auto row = Last(c, dal::Query<M>().Where("id = ?", {id}));
      if (!row) return row.status();
      if (row->Id > 0) names.push_back((*row).*kind_.name);
    }
    auto gone = dal::Query<M>().WhereIn("id", std::vector<dal::Value>(ids.begin(), ids.end())).Delete(c);
    return gone ? Status::Ok() : gone.status();
  });
  if (!s) return s;
  return names;
}

template <class M>
Result<int64_t> NameListService<M>::ImportNames(const std::vector<std::string>& names) const {
  int64_t count = 0;
  bool checked = false;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    auto accepted = CheckNames(names, kind_.noun, [&](const std::string& name) { return Taken(c, name, 0); });
    if (!accepted) return accepted.status();
    checked = true;
    for (const auto& name : *accepted) {
      M row = Row(name);
      if (auto id = dal::Insert(c, row); !id) return id.status();
      ++count;
    }
    return Status::Ok();
  });
  if (!s) return checked ? Status::Error("导入失败：" + s.message()) : s;
  return count;
}

}  // namespace cv::service::baseset
