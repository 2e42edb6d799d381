#pragma once
// One condition of a list request, resolved from the list's description: what the SQL
// says and what a copy in memory answers alike.
#include <string>
#include <string_view>
#include <vector>

#include "framework/dal/value.h"

namespace cv::service {

// One comparison: `column` with `value` by `op`; a yyyy-mm-dd bound compares the column's
// first ten characters (`dayOnly`).
struct Term {
  enum Op { kEq, kLike, kGe, kLe };
  std::string_view column;
  Op op;
  dal::Value value;
  bool dayOnly = false;
};

// A condition holds when any of its terms does.
struct Condition {
  std::vector<Term> terms;
};

// "column op ?" for each term, joined by " OR ".
std::string ConditionSql(const Condition& cond);

// The bound values of ConditionSql, in order.
std::vector<dal::Value> ConditionArgs(const Condition& cond);

// The text as a number when all of it reads as one, else the text itself.
dal::Value AsNumber(const std::string& text);

}  // namespace cv::service
