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

  // Inserts one row with that name in a transaction.
  Status Create(const std::string& name) const;
  // Renames the row of that id in a transaction; a missing row is "record not found".
  Status Update(int64_t id, const std::string& name) const;
  // Deletes the rows of those ids in a transaction (ids without a row are no error).
  Status Delete(const std::vector<int64_t>& ids) const;
  // Inserts one row per name, in order, in one transaction; returns the count. The first
  // failure rolls every row back.
  Result<int64_t> BatchCreate(const std::vector<std::string>& names) const;

  dal::Database& DB;

 private:
  std::string Name() const { return std::string(NameField(kind_.name).column); }
  M Row(const std::string& name) const {
    M row{};
    row.*kind_.name = name;
    if constexpr (kHasInitials<M>) row.Pyjm = utils::GetPinyinInitials(name);
    return row;
  }
  Result<M> Last(dal::Query<M> query) const {
    return DB.Run([&](dal::Conn& c) { return query.Order("id DESC").First(c); });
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
  return Last(dal::Query<M>().Where(Name() + " = ?", {name}));
}

template <class M>
Result<M> NameListService<M>::GetById(int64_t id) const {
  return Last(dal::Query<M>().Where("id = ?", {id}));
}

template <class M>
Status NameListService<M>::Create(const std::string& name) const {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    M row = Row(name);
    auto id = dal::Insert(c, row);
    return id ? Status::Ok() : id.status();
  });
}

template <class M>
Status NameListService<M>::Update(int64_t id, const std::string& name) const {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    if (auto current = RowOfId<M>(c, id); !current) return current.status();
    M row = Row(name);
    row.Id = id;
    auto changed = dal::UpdateColumns(c, row);
    return changed ? Status::Ok() : changed.status();
  });
}

template <class M>
Status NameListService<M>::Delete(const std::vector<int64_t>& ids) const {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    auto gone = dal::Query<M>().WhereIn("id", std::vector<dal::Value>(ids.begin(), ids.end())).Delete(c);
    return gone ? Status::Ok() : gone.status();
  });
}

template <class M>
Result<int64_t> NameListService<M>::BatchCreate(const std::vector<std::string>& names) const {
  int64_t count = 0;
  auto s = DB.Transaction([&](dal::Conn& c) -> Status {
    for (const auto& name : names) {
      M row = Row(name);
      if (auto id = dal::Insert(c, row); !id) return id.status();
      ++count;
    }
    return Status::Ok();
  });
  if (!s) return s;
  return count;
}

}  // namespace cv::service::baseset
