#pragma once
// Field descriptors: each record declares its fields once (column, JSON key, member), and
// that one table drives row mapping, JSON in and out, request binding and export look-ups.
//
//   struct SysPost { int64_t PostId = 0; std::string PostName;
//     static constexpr const char* kTable = "sys_post";
//     static const dal::Fields<SysPost>& fields(); };
//   const dal::Fields<SysPost>& SysPost::fields() {
//     static const dal::Fields<SysPost> f{{"post_id", "postId", &SysPost::PostId, dal::kKey},
//                                         {"post_name", "postName", &SysPost::PostName}};
//     return f; }
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/dal/value.h"
#include "framework/result.h"

namespace cv::dal {

enum FieldFlags : unsigned {
  kNone = 0,
  kKey = 1,             // the primary key: set from the insert's row id, used by updates
  kReadOnly = 2,        // read from rows and JSON but never written by Insert/Update
  kAutoCreateTime = 4,  // a Datetime that Insert sets to now when unset; updates leave it
  kAutoUpdateTime = 8,  // a Datetime that Insert sets when unset and every update refreshes
};

template <class R>
using Member = std::variant<int64_t R::*, int R::*, double R::*, bool R::*, std::string R::*, Decimal R::*,
                            datetime::Date R::*, datetime::Datetime R::*>;

template <class R>
struct Field {
  std::string_view column;  // "" when the field is not stored
  std::string_view json;    // "" when the field is not in JSON
  Member<R> member;
  unsigned flags = kNone;
  std::string_view insertDefault = {};  // text that Insert writes in place of an empty text
  // Workbook column of the record's own export: "name=用户账号,width=15" (";" may separate
  // the pairs instead); empty when the field is not exported.
  std::string_view exportTag = {};

  bool isKey() const { return flags & kKey; }
};

template <class R>
using Fields = std::vector<Field<R>>;

// Reads a field's value out of a record.
template <class R>
Value GetValue(const R& r, const Field<R>& f) {
  return std::visit(
      [&](auto m) -> Value {
        using T = std::decay_t<decltype(r.*m)>;
        if constexpr (std::is_same_v<T, int>) {
          return int64_t(r.*m);
        } else {
          return r.*m;
        }
      },
      f.member);
}

// Converts a value into the field's type and stores it. Text is parsed for numbers and
// dates; none leaves the zero value. A value that does not convert is an error naming it.
template <class R>
Status SetValue(R& r, const Field<R>& f, const Value& v);

// Fills the fields whose column the row has; NULL stores the zero value.
template <class R>
Status ScanRow(const struct Row& row, R& r);
// The field ScanRow fills from each of these columns (null for a column of no field), so
// that the many rows of one statement are scanned without matching names again.
template <class R>
std::vector<const Field<R>*> FieldsOfColumns(const std::vector<std::string>& columns);
// ScanRow with the fields of the row's columns (FieldsOfColumns of row.columns).
template <class R>
Status ScanRow(const struct Row& row, R& r, const std::vector<const Field<R>*>& fields);

// The record as one JSON object under the fields' JSON keys (decimals as quoted text,
// unset dates as null).
template <class R>
nlohmann::json ToJson(const R& r);
// The text of ToJson(rows) dumped (an array), written straight to text.
template <class R>
std::string ToJsonText(const std::vector<R>& rows);

// Reads the JSON keys present in `j` into the record; null and absent keys leave the field
// as it was. A value of the wrong kind is an error.
template <class R>
Status FromJson(const nlohmann::json& j, R& r);

// Form or query fields: every value of each key, in the order sent.
using FormValues = std::map<std::string, std::vector<std::string>, std::less<>>;

// Reads form or query fields into the record by JSON key (the first value of a key counts).
template <class R>
Status FromForm(const FormValues& form, R& r);

// The field of that JSON key, column, or member name in lower camel case; null when none.
template <class R>
const Field<R>* FindField(std::string_view name);

}  // namespace cv::dal

#include "framework/dal/record_impl.h"
