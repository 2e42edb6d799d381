#pragma once
// Template bodies of record.h; the per-type conversions live in record.cpp.
#include <nlohmann/json.hpp>

#include "framework/dal/column_lengths.h"
#include "framework/dal/database.h"
#include "framework/dal/record_json_text.h"

namespace cv::dal {

namespace detail {

// std::visit compiles its lambda for every alternative of Member, so a type added there needs an
// overload in each of these four sets, and in AppendJsonValue.
Status Convert(const Value& v, int64_t& out);
Status Convert(const Value& v, int& out);
Status Convert(const Value& v, double& out);
Status Convert(const Value& v, bool& out);
Status Convert(const Value& v, std::string& out);
Status Convert(const Value& v, Decimal& out);
Status Convert(const Value& v, datetime::Date& out);
Status Convert(const Value& v, datetime::Datetime& out);

// Form and query text: dates in their JSON forms, booleans as the words 1/t/true/0/f/false.
Status FromText(const std::string& text, int64_t& out);
Status FromText(const std::string& text, int& out);
Status FromText(const std::string& text, double& out);
Status FromText(const std::string& text, bool& out);
Status FromText(const std::string& text, std::string& out);
Status FromText(const std::string& text, Decimal& out);
Status FromText(const std::string& text, datetime::Date& out);
Status FromText(const std::string& text, datetime::Datetime& out);

nlohmann::json ToJsonValue(int64_t v);
nlohmann::json ToJsonValue(int v);
nlohmann::json ToJsonValue(double v);
nlohmann::json ToJsonValue(bool v);
nlohmann::json ToJsonValue(const std::string& v);
nlohmann::json ToJsonValue(const Decimal& v);
nlohmann::json ToJsonValue(const datetime::Date& v);
nlohmann::json ToJsonValue(const datetime::Datetime& v);

Status FromJsonValue(const nlohmann::json& j, int64_t& out);
Status FromJsonValue(const nlohmann::json& j, int& out);
Status FromJsonValue(const nlohmann::json& j, double& out);
Status FromJsonValue(const nlohmann::json& j, bool& out);
Status FromJsonValue(const nlohmann::json& j, std::string& out);
Status FromJsonValue(const nlohmann::json& j, Decimal& out);
Status FromJsonValue(const nlohmann::json& j, datetime::Date& out);
Status FromJsonValue(const nlohmann::json& j, datetime::Datetime& out);

// "userName" for "user_name" and for "UserName": the key a member name answers to.
std::string LowerCamel(std::string_view name);

Status Named(const Status& s, std::string_view field);

}  // namespace detail

// The JSON key names the field in an error; a field without one gives the bare message.
template <class R>
Status SetValue(R& r, const Field<R>& f, const Value& v) {
  return std::visit([&](auto m) { return detail::Named(detail::Convert(v, r.*m), f.json); }, f.member);
}

template <class R>
std::vector<const Field<R>*> FieldsOfColumns(const std::vector<std::string>& columns) {
  const auto& fields = R::fields();
  // The result has one entry per column, in column order, and columns without a field stay null.
  // The pointers lead into R::fields(), so that table must outlive them.
  std::vector<const Field<R>*> out(columns.size(), nullptr);
  // Columns mostly come in the fields' own order (SELECT *): the search starts after the
  // field matched last and wraps around.
  size_t next = 0;
  for (size_t i = 0; i < columns.size(); ++i) {
    for (size_t tried = 0; tried < fields.size(); ++tried) {
      // With fields a, b, c and columns c, a: c is found at 2 and next becomes 3, then (3 + 0) % 3
      // = 0 finds a on the first try. A column that matches nothing leaves next where it was.
      size_t at = (next + tried) % fields.size();
      if (fields[at].column != columns[i]) continue;
      out[i] = &fields[at];
      next = at + 1;
      break;
    }
  }
  return out;
}

template <class R>
Status ScanRow(const Row& row, R& r, const std::vector<const Field<R>*>& fields) {
  // Both bounds matter: Query::Each passes an empty field list when a row carries no column names,
  // and then nothing is filled.
  for (size_t i = 0; i < fields.size() && i < row.values.size(); ++i)
    if (fields[i])
      if (auto s = SetValue(r, *fields[i], row.values[i]); !s) return s;
  return Status::Ok();
}

template <class R>
Status ScanRow(const Row& row, R& r) {
  // Without column names there is nothing to match, so the record stays as it was and the answer
  // is Ok.
  if (!row.columns) return Status::Ok();
  return ScanRow(row, r, FieldsOfColumns<R>(*row.columns));
}

template <class R>
nlohmann::json ToJson(const R& r) {
  // Starting from an object makes a record with no JSON fields come out as {} and not null.
  nlohmann::json j = nlohmann::json::object();
  for (const auto& f : R::fields()) {
    if (f.json.empty()) continue;
    std::visit([&](auto m) { j[std::string(f.json)] = detail::ToJsonValue(r.*m); }, f.member);
  }
  return j;
}

template <class R>
nlohmann::json ToJson(const std::vector<R>& rows) {
  // Likewise, no rows give [] and not null.
  nlohmann::json j = nlohmann::json::array();
  for (const auto& r : rows) j.push_back(ToJson(r));
  return j;
}

// The fields in JSON, in the key order of a JSON object; of two fields with one key, the
// later one, as ToJson's assignment leaves it.
template <class R>
const std::vector<const Field<R>*>& FieldsInKeyOrder() {
  // Built on the first call for each record type, under the language's thread-safe static
  // initialization, and only read after that. It holds pointers into R::fields(), which therefore
  // must not be rebuilt or moved.
  static const std::vector<const Field<R>*> ordered = [] {
    std::vector<const Field<R>*> inJson;
    std::vector<std::string_view> keys;
    for (const auto& f : R::fields()) {
      if (f.json.empty()) continue;
      inJson.push_back(&f);
      keys.push_back(f.json);
    }
    std::vector<const Field<R>*> out;
    // KeyOrder answers with positions in `keys`. The two lists grow together above, so the same
    // position finds the field in `inJson`.
    for (size_t i : detail::KeyOrder(keys)) out.push_back(inJson[i]);
    return out;
  }();
  return ordered;
}

// Has to give the same text as dumping ToJson(r), so a change to how ToJsonValue shows a type must
// be made in AppendJsonValue too.
template <class R>
void AppendJson(std::string& out, const R& r) {
  out += '{';
  bool first = true;
  for (const Field<R>* f : FieldsInKeyOrder<R>()) {
    if (!first) out += ',';
    first = false;
    detail::AppendJsonString(out, f->json);
    out += ':';
    std::visit([&](auto m) { detail::AppendJsonValue(out, r.*m); }, f->member);
  }
  out += '}';
}

template <class R>
std::string ToJsonText(const std::vector<R>& rows) {
  std::string out = "[";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) out += ',';
    AppendJson(out, rows[i]);
  }
  return out + "]";
}

namespace detail {

// The name a binding refusal gives the field: its label when the record is stored and the
// field has one, else its JSON key.
template <class R>
std::string BoundName(const Field<R>& f) {
  if constexpr (requires { R::kTable; }) {
    if (!f.column.empty())
      if (std::string label = FieldLabelOf(nullptr, R::kTable, f.column); !label.empty()) return label;
  }
  return std::string(f.json);
}

}  // namespace detail

template <class R>
Status FromJson(const nlohmann::json& j, R& r) {
  if (!j.is_object()) return Status::Error("请求数据格式错误：应为 JSON 对象");
  for (const auto& f : R::fields()) {
    if (f.json.empty()) continue;
    auto it = j.find(std::string(f.json));
    if (it == j.end() || it->is_null()) continue;
    Status s = std::visit([&](auto m) { return detail::FromJsonValue(*it, r.*m); }, f.member);
    // A decimal's refusal quotes the text it refused and stands as it is, in the words clients match.
    if (!s) return std::holds_alternative<Decimal R::*>(f.member) ? s : detail::Named(s, detail::BoundName(f));
  }
  return Status::Ok();
}

template <class R>
Status FromForm(const FormValues& form, R& r) {
  for (const auto& f : R::fields()) {
    if (f.json.empty()) continue;
    auto it = form.find(f.json);
    if (it == form.end() || it->second.empty()) continue;
    const std::string& value = it->second.front();
    Status s = std::visit([&](auto m) { return detail::FromText(value, r.*m); }, f.member);
    if (!s) return detail::Named(s, detail::BoundName(f));
  }
  return Status::Ok();
}

// Exact names are tried on all fields before the camel-case form, so a field that has the name as
// its key or column wins over one that only matches after conversion. "UserName" with no exact
// match is looked up again as "userName", against JSON keys only.
template <class R>
const Field<R>* FindField(std::string_view name) {
  for (const auto& f : R::fields())
    if (f.json == name || f.column == name) return &f;
  std::string camel = detail::LowerCamel(name);
  for (const auto& f : R::fields())
    if (f.json == camel) return &f;
  return nullptr;
}

}  // namespace cv::dal
