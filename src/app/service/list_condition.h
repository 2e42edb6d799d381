#pragma once
// One condition of a list request, resolved from the list's description: what the SQL
// says and what a copy in memory answers alike.
#include <string>
#include <string_view>
#include <vector>

#include "framework/dal/value.h"

namespace cv::service {

// Any of `columns` compared with `value` by `op`; a yyyy-mm-dd bound compares the column's
// first ten characters (`dayOnly`).
struct Condition {
  enum Op { kEq, kLike, kGe, kLe };
  std::vector<std::string_view> columns;
  Op op;
  dal::Value value;
  bool dayOnly = false;
};

// "column op ?" for each column, joined by " OR ".
std::string ConditionSql(const Condition& cond);

// The text as a number when all of it reads as one, else the text itself.
dal::Value AsNumber(const std::string& text);

}  // namespace cv::service
