#pragma once
// One value type for statement parameters, result cells and workbook cells.
#include <cstdint>
#include <string>
#include <variant>

#include "framework/datetime/datetime.h"
#include "framework/decimal/decimal.h"

namespace cv::dal {

using Value =
    std::variant<std::monostate, int64_t, double, std::string, bool, Decimal, datetime::Date, datetime::Datetime>;

inline bool IsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// The value as text: "" for none, numbers in their shortest form, dates as they show in JSON,
// booleans as "1"/"0" (as SQLite keeps them).
std::string ToText(const Value& v);

}  // namespace cv::dal
