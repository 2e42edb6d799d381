#pragma once
// The rows of an export, whatever they are (records, map rows, cells in column order): a
// source that hands them over one by one, and the reader of each column's cells, resolved
// once per export from the column's field.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/utils/find_field_value.h"
#include "framework/dal/record.h"
#include "framework/dal/value.h"
#include "framework/result.h"

namespace cv::utils {

// Hands every row to `onRow`, in order, and returns the first failure (onRow's or its own).
template <class Row>
using EachRow = std::function<Status(const std::function<Status(const Row& row)>& onRow)>;
// Puts one column's cell of `row` into `cell`, which holds the column's previous cell (so a
// text buffer can be reused).
template <class Row>
using PutColumn = std::function<void(const Row& row, dal::Value& cell)>;
// The PutColumn of the column whose cells come from `field`.
template <class Row>
using ColumnOf = std::function<PutColumn<Row>(const std::string& field)>;

// Puts the cell of one field of a record into `cell`, as PutColumn does.
template <class R>
using PutCell = void (*)(const R& record, const dal::Field<R>& field, dal::Value& cell);

// A map row of the exports that build their cells themselves.
using ExportMapRow = std::map<std::string, dal::Value>;
// A row's cells in the order of the fields they are read by (ByPosition).
using ExportCells = std::vector<dal::Value>;

// Rows already read, in order.
template <class Row>
EachRow<Row> EachOf(std::vector<Row> rows) {
  auto shared = std::make_shared<const std::vector<Row>>(std::move(rows));
  return [shared](const std::function<Status(const Row&)>& onRow) {
    for (const Row& row : *shared)
      if (auto s = onRow(row); !s) return s;
    return Status::Ok();
  };
}

// The record's field as it is stored (0 stays 0).
template <class R>
void StoredField(const R& record, const dal::Field<R>& field, dal::Value& cell) {
  cell = dal::GetValue(record, field);
}

// Records: a cell is `put` of the record's field of the column's name (FindFieldByName); an
// unknown name gives an empty cell.
template <class R>
ColumnOf<R> ByField(PutCell<R> put = StoredField<R>) {
  return [put](const std::string& field) -> PutColumn<R> {
    const dal::Field<R>* f = FindFieldByName<R>(field);
    if (!f) return [](const R&, dal::Value& cell) { cell = dal::Value(); };
    return [put, f](const R& record, dal::Value& cell) { put(record, *f, cell); };
  };
}

// Map rows: a cell is the value under the column's field; a missing key gives an empty cell.
inline ColumnOf<ExportMapRow> ByKey() {
  return [](const std::string& field) -> PutColumn<ExportMapRow> {
    return [field](const ExportMapRow& row, dal::Value& cell) {
      auto it = row.find(field);
      cell = it == row.end() ? dal::Value() : it->second;
    };
  };
}

// Cells in the order of `fields`: a column's cell is the one at its field's place there; a
// field not among them, or a row too short, gives an empty cell.
inline ColumnOf<ExportCells> ByPosition(std::vector<std::string> fields) {
  return [fields = std::move(fields)](const std::string& field) -> PutColumn<ExportCells> {
    size_t at = size_t(std::find(fields.begin(), fields.end(), field) - fields.begin());
    return [at](const ExportCells& row, dal::Value& cell) { cell = at < row.size() ? row[at] : dal::Value(); };
  };
}

}  // namespace cv::utils
