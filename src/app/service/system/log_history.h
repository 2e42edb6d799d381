#pragma once
// Cleaning a log's history: the number of days to keep, and the moment before which rows go.
#include <string_view>

#include "framework/datetime/datetime.h"
#include "framework/result.h"

namespace cv::service::system {

inline constexpr const char* kBadHistoryDays = "参数错误：天数必须为正整数";

// The days to keep: a whole number of at least 1, else kBadHistoryDays.
Result<int> ParseHistoryDays(std::string_view text);

// Now, moved back `days` calendar days (same time of day); 0001-01-01 00:00:00 when that
// lies before the first representable day.
datetime::Datetime HistoryCutoff(int days);

}  // namespace cv::service::system
