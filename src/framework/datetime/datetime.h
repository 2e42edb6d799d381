#pragma once
// The two date types that carry every date between the database, the records and JSON.
// Both keep the wall-clock fields as written (and the offset when one was given), so what
// is stored is what JSON shows again.
#include <optional>
#include <string>
#include <string_view>

#include "framework/result.h"

namespace cv::datetime {

inline constexpr const char* kBadTimestamp = "无法将值转换为时间戳";

// A calendar date; unset travels as JSON null and database NULL.
class Date {
 public:
  Date() = default;
  static std::optional<Date> FromYmd(int y, int m, int d);
  // Today in the computer's time zone.
  static Date Today();

  // Empty text: unset. Otherwise yyyy-mm-dd exactly; anything else is kBadTimestamp.
  static Result<Date> parse(std::string_view text);
  // The date of a stored time value: the leading yyyy-mm-dd of any form the database layer
  // writes (with or without time and offset); empty text is unset.
  static Result<Date> FromStored(std::string_view text);

  bool IsZero() const { return year_ == 0; }
  int Year() const { return year_; }
  int Month() const { return month_; }
  int Day() const { return day_; }

  // yyyy-mm-dd, or "" when unset.
  std::string Format() const;
  // What a bound time value stores: midnight with the computer's offset for that day,
  // "2025-03-01 00:00:00+08:00"; "" when unset (the caller binds NULL).
  std::string StoredText() const;

  // Days since 1970-01-01 (for comparisons and ranges).
  long DaysSinceEpoch() const;
  static Date FromDaysSinceEpoch(long days);

  auto operator<=>(const Date&) const = default;

 private:
  int year_ = 0, month_ = 0, day_ = 0;
};

// A date and time to the second.
class Datetime {
 public:
  Datetime() = default;
  static std::optional<Datetime> FromFields(int y, int mo, int d, int h, int mi, int s);
  // The current time in the computer's time zone.
  static Datetime Now();

  // Empty text: unset. Otherwise the first form that fits: yyyy-mm-dd hh:mm:ss;
  // the same with a fraction and ±hh:mm; RFC 3339. None fits: kBadTimestamp.
  static Result<Datetime> parse(std::string_view text);
  // RFC 3339 only (JSON reading falls back to it and reports its own error).
  static Result<Datetime> ParseRfc3339(std::string_view text);
  // Any form the database layer may hand back for a DATE/DATETIME column.
  static Result<Datetime> FromStored(std::string_view text);

  bool IsZero() const { return date_.IsZero(); }
  const Date& DatePart() const { return date_; }
  int Hour() const { return hour_; }
  int Minute() const { return minute_; }
  int Second() const { return second_; }

  // yyyy-mm-dd hh:mm:ss (whole seconds, wall clock as held), or "" when unset.
  std::string Format() const;

  auto operator<=>(const Datetime&) const = default;

 private:
  Date date_;
  int hour_ = 0, minute_ = 0, second_ = 0;
};

}  // namespace cv::datetime
