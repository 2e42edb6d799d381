#pragma once
// How one record field shows in an exported cell.
#include <cstdint>
#include <string>
#include <variant>

#include "framework/dal/record.h"
#include "framework/dal/value.h"

namespace cv::utils {

// The cell value of a field: none, false, the double 0, an unset Date or Datetime and a
// zero decimal give ""; true gives "是"; a Date gives yyyy-mm-dd text, a Datetime
// yyyy-mm-dd hh:mm:ss text; other decimals, doubles, integers (0 included) and texts are
// returned unchanged.
dal::Value FormatExportValue(const dal::Value& v);

// The same for one field's value, put into `cell`; a text cell keeps its buffer, so a
// streamed export fills the cells of each row without allocating.
void PutExportValue(int64_t v, dal::Value& cell);
void PutExportValue(int v, dal::Value& cell);
void PutExportValue(double v, dal::Value& cell);
void PutExportValue(bool v, dal::Value& cell);
void PutExportValue(const std::string& v, dal::Value& cell);
void PutExportValue(const Decimal& v, dal::Value& cell);
void PutExportValue(const datetime::Date& v, dal::Value& cell);
void PutExportValue(const datetime::Datetime& v, dal::Value& cell);

// FormatExportValue of the record's field, put into `cell` as PutExportValue does.
template <class R>
void PutExportField(const R& record, const dal::Field<R>& field, dal::Value& cell) {
  std::visit([&](auto member) { PutExportValue(record.*member, cell); }, field.member);
}

}  // namespace cv::utils
