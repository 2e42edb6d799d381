#pragma once
// Field look-up by name, for the exports that turn records into rows keyed by column.
#include <optional>
#include <string_view>

#include "common/utils/camel_case.h"
#include "common/utils/member_name.h"
#include "framework/dal/record.h"
#include "framework/dal/value.h"

namespace cv::utils {

// The field of R that `name` picks: the first whose JSON key or column equals it exactly,
// else the first whose member name (MemberName) equals toCamelCase(name); null when none
// (and for an empty name, which must not pick a field without a column or JSON key).
// Fields of an embedded record are R's own fields (its descriptor table lists them).
template <class R>
const dal::Field<R>* FindFieldByName(std::string_view name) {
  if (name.empty()) return nullptr;
  const auto& fields = R::fields();
  for (const auto& f : fields)
    if (f.json == name || f.column == name) return &f;
  const std::string camel = toCamelCase(name);
  if (camel.empty()) return nullptr;
  const auto& members = MemberNames<R>();
  for (size_t i = 0; i < fields.size(); ++i)
    if (members[i] == camel) return &fields[i];
  return nullptr;
}

// The record's value of the field that `name` picks (see FindFieldByName); nothing when R
// has no such field. A zero value is returned as it is.
template <class R>
std::optional<dal::Value> FindFieldValue(const R& record, std::string_view name) {
  const dal::Field<R>* f = FindFieldByName<R>(name);
  if (!f) return std::nullopt;
  return dal::GetValue(record, *f);
}

}  // namespace cv::utils
