#pragma once
// The sort choice of a list request. Only a column of the listed record ever reaches the
// SQL: the requested key is looked up among the record's own columns.
#include <string>
#include <string_view>

#include "framework/dal/record.h"

namespace cv::service {

// "ASC" when `isAsc` is at least three characters long and begins with "asc", else "DESC".
std::string OrderRuleOf(std::string_view isAsc);

// "operTime" gives "oper_time": "_" before every capital letter, then all in lower case.
std::string CamelToSnake(std::string_view key);

// True when `column` is the column of one of R's fields.
template <class R>
bool IsColumnOf(std::string_view column) {
  for (const auto& f : R::fields())
    if (!f.column.empty() && f.column == column) return true;
  return false;
}

// "column RULE": `key` (camel case; `defaultKey` when empty) in snake case when it is a
// column of R, else `defaultKey`'s column; the rule as OrderRuleOf(isAsc) gives it.
template <class R>
std::string OrderClause(std::string_view key, std::string_view isAsc, std::string_view defaultKey) {
  std::string column = CamelToSnake(key.empty() ? defaultKey : key);
  if (!IsColumnOf<R>(column)) column = CamelToSnake(defaultKey);
  return column + " " + OrderRuleOf(isAsc);
}

}  // namespace cv::service
