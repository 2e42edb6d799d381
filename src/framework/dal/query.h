#pragma once
// A small query builder over one record type. Conditions carry placeholders and their
// arguments; only column names and order texts written in code (or taken from a whitelist)
// are ever put into the SQL text itself.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/dal/column_lengths.h"
#include "framework/dal/database.h"
#include "framework/dal/record.h"

namespace cv::dal {

template <class R>
class Query {
 public:
  // Adds "AND (cond)"; `cond` holds one "?" per argument.
  Query& Where(std::string cond, std::vector<Value> args = {}) {
    where_.push_back("(" + std::move(cond) + ")");
    for (auto& a : args) args_.push_back(std::move(a));
    return *this;
  }
  // column IN (...); an empty list matches nothing.
  Query& WhereIn(std::string_view column, const std::vector<Value>& values) {
    if (values.empty()) return Where("0");
    std::string cond = std::string(column) + " IN (";
    for (size_t i = 0; i < values.size(); ++i) cond += i ? ",?" : "?";
    return Where(cond + ")", values);
  }
  Query& Order(std::string orderBy) {
    order_ = std::move(orderBy);
    return *this;
  }
  Query& Columns(std::string columns) {
    columns_ = std::move(columns);
    return *this;
  }
  Query& GroupBy(std::string group) {
    group_ = std::move(group);
    return *this;
  }
  Query& Limit(int64_t n) {
    limit_ = n;
    return *this;
  }
  Query& Offset(int64_t n) {
    offset_ = n;
    return *this;
  }
  // Skips (pageNum - 1) * pageSize rows and takes pageSize; nothing when pageSize <= 0.
  Query& Page(int64_t pageNum, int64_t pageSize) {
    if (pageSize <= 0) return *this;
    limit_ = pageSize;
    offset_ = pageNum > 1 ? (pageNum - 1) * pageSize : 0;
    return *this;
  }

  std::string WhereSql() const {
    std::string sql;
    for (size_t i = 0; i < where_.size(); ++i) sql += (i ? " AND " : " WHERE ") + where_[i];
    return sql;
  }
  const std::vector<Value>& Args() const { return args_; }

  std::string SelectSql() const {
    std::string sql = "SELECT " + (columns_.empty() ? std::string("*") : columns_) + " FROM " + R::kTable + WhereSql();
    if (!group_.empty()) sql += " GROUP BY " + group_;
    if (!order_.empty()) sql += " ORDER BY " + order_;
    if (limit_ >= 0) sql += " LIMIT " + std::to_string(limit_);
    if (offset_ > 0) sql += (limit_ >= 0 ? "" : " LIMIT -1") + std::string(" OFFSET ") + std::to_string(offset_);
    return sql;
  }

  Result<std::vector<R>> Find(Conn& c) const {
    std::vector<R> out;
    auto s = Each(c, [&](R& r) {
      out.push_back(std::move(r));
      return Status::Ok();
    });
    if (!s) return s;
    return out;
  }

  // The rows of Find handed to onRow one at a time, none held; onRow's failure stops the
  // read and is answered.
  template <class OnRow>
  Status Each(Conn& c, OnRow&& onRow) const {
    // The rows of one statement share their column names: their fields are found once.
    const std::vector<std::string>* named = nullptr;
    std::vector<const Field<R>*> fields;
    return c.Each(SelectSql(), args_, [&](const Row& row) {
      if (row.columns && row.columns.get() != named) {
        named = row.columns.get();
        fields = FieldsOfColumns<R>(*named);
      }
      R r{};
      if (auto st = ScanRow(row, r, fields); !st) return st;
      return onRow(r);
    });
  }

  // The first row, or a zero record when nothing matches.
  Result<R> First(Conn& c) const {
    Query q = *this;
    q.limit_ = 1;
    auto rows = q.Find(c);
    if (!rows) return rows.status();
    return rows->empty() ? R{} : std::move(rows->front());
  }

  // Matching rows, ignoring order and paging.
  Result<int64_t> Count(Conn& c) const {
    auto v = c.Scalar(std::string("SELECT count(*) FROM ") + R::kTable + WhereSql(), args_);
    if (!v) return v.status();
    int64_t n = 0;
    detail::Convert(*v, n);
    return n;
  }

  Result<int64_t> Delete(Conn& c) const { return c.Exec(std::string("DELETE FROM ") + R::kTable + WhereSql(), args_); }

  // Sets the given columns on every matching row, and the record's change time to now
  // unless the columns name it. A text longer than its column's cap is CheckTextLength's
  // error, naming the field by its label (else its JSON key), with nothing written.
  Result<int64_t> Update(Conn& c, std::vector<std::pair<std::string, Value>> sets) const {
    if (sets.empty()) return int64_t(0);
    for (const auto& f : R::fields()) {
      if (!(f.flags & kAutoUpdateTime)) continue;
      bool named = std::any_of(sets.begin(), sets.end(), [&](const auto& s) { return s.first == f.column; });
      if (!named) sets.emplace_back(std::string(f.column), datetime::Datetime::Now());
    }
    for (const auto& [column, value] : sets) {
      const Field<R>* field = FindField<R>(column);
      std::string_view name = field && !field->json.empty() ? field->json : std::string_view(column);
      if (auto s = CheckTextLength(c, R::kTable, column, value, name); !s) return s;
    }
    std::string sql = std::string("UPDATE ") + R::kTable + " SET ";
    std::vector<Value> args;
    for (size_t i = 0; i < sets.size(); ++i) {
      sql += (i ? ", " : "") + sets[i].first + " = ?";
      args.push_back(sets[i].second);
    }
    sql += WhereSql();
    args.insert(args.end(), args_.begin(), args_.end());
    return c.Exec(sql, args);
  }

 private:
  std::vector<std::string> where_;
  std::vector<Value> args_;
  std::string order_, columns_, group_;
  int64_t limit_ = -1, offset_ = 0;
};

template <class R>
const Field<R>* KeyField() {
  for (const auto& f : R::fields())
    if (f.isKey()) return &f;
  return nullptr;
}

// What a row gets on insert: the declared default in place of an empty text, now in place
// of unset creation and change times.
template <class R>
void FillInsertValues(R& r) {
  for (const auto& f : R::fields()) {
    Value v = GetValue(r, f);
    if (!f.insertDefault.empty() && v == Value(std::string())) {
      SetValue(r, f, Value(std::string(f.insertDefault)));
    } else if (f.flags & (kAutoCreateTime | kAutoUpdateTime)) {
      auto t = std::get_if<datetime::Datetime>(&v);
      if (t && t->IsZero()) SetValue(r, f, Value(datetime::Datetime::Now()));
    }
  }
}

// Inserts every stored column (the key only when it is not 0) after FillInsertValues; sets
// the key from the new row id. Returns the id, or CheckTextLength's error (the field named by
// its label, else its JSON key) with nothing written.
template <class R>
Result<int64_t> Insert(Conn& c, R& r) {
  FillInsertValues(r);
  std::string cols, marks;
  std::vector<Value> args;
  for (const auto& f : R::fields()) {
    if (f.column.empty() || (f.flags & kReadOnly)) continue;
    Value v = GetValue(r, f);
    if (f.isKey() && (IsNull(v) || v == Value(int64_t(0)))) continue;
    if (auto s = CheckTextLength(c, R::kTable, f.column, v, f.json.empty() ? f.column : f.json); !s) return s;
    cols += (cols.empty() ? "" : ", ") + std::string(f.column);
    marks += marks.empty() ? "?" : ", ?";
    args.push_back(std::move(v));
  }
  auto res = c.Exec(std::string("INSERT INTO ") + R::kTable + " (" + cols + ") VALUES (" + marks + ")", args);
  if (!res) return res.status();
  int64_t id = c.LastInsertId();
  if (auto k = KeyField<R>()) SetValue(r, *k, Value(id));
  return id;
}

// Writes the named columns (all stored non-key columns when empty) of the row with r's key.
// The creation and change times are written only when named: an update keeps the first and
// refreshes the second.
template <class R>
Result<int64_t> UpdateColumns(Conn& c, const R& r, const std::vector<std::string_view>& columns = {}) {
  const Field<R>* key = KeyField<R>();
  if (!key) return Status::Error(std::string("no key on ") + R::kTable);
  std::vector<std::pair<std::string, Value>> sets;
  for (const auto& f : R::fields()) {
    if (f.column.empty() || f.isKey() || (f.flags & kReadOnly)) continue;
    bool named = std::find(columns.begin(), columns.end(), f.column) != columns.end();
    if (!columns.empty() && !named) continue;
    if ((f.flags & (kAutoCreateTime | kAutoUpdateTime)) && !named) continue;
    sets.emplace_back(std::string(f.column), GetValue(r, f));
  }
  return Query<R>().Where(std::string(key->column) + " = ?", {GetValue(r, *key)}).Update(c, std::move(sets));
}

}  // namespace cv::dal
