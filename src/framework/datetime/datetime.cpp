/*
 * Checks calendar dates and clock times, reads them from several text forms and writes them back.
 * The readers are small helpers that work at a position in the text; ParseForm chains them for the
 * strict forms, and Datetime::FromStored adds looser ones. Accepted fields pass through
 * Date::FromYmd or Datetime::FromFields, which hold the range checks, while year 0 marks an unset
 * value. An offset in the text is checked and then dropped, so no time is converted between zones.
 */
#include "framework/datetime/datetime.h"

#include <cstdio>
#include <ctime>

namespace cv::datetime {

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly n digits at pos; -1 when they are not all digits.
int Digits(std::string_view s, size_t pos, size_t n) {
  if (pos + n > s.size()) return -1;
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// yyyy-mm-dd at the start of s.
std::optional<Date> LeadingDate(std::string_view s) {
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  // Digits gives -1 for anything but digits, which FromYmd refuses as out of range, so the parts
  // need no check here.
  return Date::FromYmd(Digits(s, 0, 4), Digits(s, 5, 2), Digits(s, 8, 2));
}

struct Clock {
  int h = 0, mi = 0, s = 0;
};

// hh:mm:ss at pos; with `withSeconds` false also accepts hh:mm. Advances pos.
std::optional<Clock> ReadClock(std::string_view s, size_t& pos, bool secondsOptional) {
  Clock c;
  c.h = Digits(s, pos, 2);
  if (c.h < 0 || pos + 2 >= s.size() || s[pos + 2] != ':') return std::nullopt;
  c.mi = Digits(s, pos + 3, 2);
  if (c.mi < 0) return std::nullopt;
  // From here on a refusal leaves pos already moved, so a caller must give up on the text or start
  // again from its own position.
  pos += 5;
  if (pos < s.size() && s[pos] == ':') {
    c.s = Digits(s, pos + 1, 2);
    if (c.s < 0) return std::nullopt;
    pos += 3;
  } else if (!secondsOptional) {
    return std::nullopt;
  }
  // Second 60 is refused, so a leap second does not parse.
  if (c.h > 23 || c.mi > 59 || c.s > 59) return std::nullopt;
  return c;
}

// Steps over an optional fraction of 1 to 9 digits without keeping its value. No point at all
// counts as success with pos unmoved; a point without digits fails.
bool ReadFraction(std::string_view s, size_t& pos) {
  if (pos >= s.size() || s[pos] != '.') return true;
  size_t start = ++pos;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
  size_t n = pos - start;
  return n >= 1 && n <= 9;
}

// ±hh:mm at pos. Advances pos.
bool ReadOffset(std::string_view s, size_t& pos) {
  if (pos >= s.size() || (s[pos] != '+' && s[pos] != '-')) return false;
  int h = Digits(s, pos + 1, 2);
  if (h < 0 || pos + 3 >= s.size() || s[pos + 3] != ':') return false;
  int m = Digits(s, pos + 4, 2);
  if (m < 0 || h > 23 || m > 59) return false;
  pos += 6;
  return true;
}

// What may follow the seconds: nothing; an optional fraction and a required offset; or an optional
// fraction and then either Z or an offset.
enum class Tail { None, FractionAndOffset, Rfc3339 };

// For 2025-03-01T08:00:00.5+08:00 with T and Rfc3339, the clock ends at position 19, the fraction
// at 21 and the offset at 27, which is the text's length, so it fits.
std::optional<Datetime> ParseForm(std::string_view s, char sep, Tail tail) {
  auto date = LeadingDate(s);
  if (!date || s.size() < 11 || s[10] != sep) return std::nullopt;
  size_t pos = 11;
  auto clock = ReadClock(s, pos, false);
  if (!clock) return std::nullopt;
  switch (tail) {
    case Tail::None:
      break;
    case Tail::FractionAndOffset:
      if (!ReadFraction(s, pos) || !ReadOffset(s, pos)) return std::nullopt;
      break;
    case Tail::Rfc3339:
      if (!ReadFraction(s, pos)) return std::nullopt;
      if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
        ++pos;
      } else if (!ReadOffset(s, pos)) {
        return std::nullopt;
      }
      break;
  }
  if (pos != s.size()) return std::nullopt;
  return Datetime::FromFields(date->Year(), date->Month(), date->Day(), clock->h, clock->mi, clock->s);
}

}  // namespace

std::optional<Date> Date::FromYmd(int y, int m, int d) {
  // The month test must stand before DaysInMonth, which indexes a table with it.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
  Date r;
  r.year_ = y;
  r.month_ = m;
  r.day_ = d;
  return r;
}

Date Date::Today() { return Datetime::Now().DatePart(); }

Result<Date> Date::parse(std::string_view text) {
  if (text.empty()) return Date();
  // LeadingDate looks only at the first ten characters, so longer text has to be refused here.
  if (text.size() != 10) return Status::Error(kBadTimestamp);
  auto d = LeadingDate(text);
  if (!d) return Status::Error(kBadTimestamp);
  return *d;
}

Result<Date> Date::FromStored(std::string_view text) {
  if (text.empty()) return Date();
  if (text.size() == 10) return parse(text);
  auto dt = Datetime::FromStored(text);
  if (!dt) return dt.status();
  return dt->DatePart();
}

std::string Date::Format() const {
  if (IsZero()) return "";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year_, month_, day_);
  return buf;
}

std::string Date::StoredText() const {
  if (IsZero()) return "";
  std::tm tm{};
  tm.tm_year = year_ - 1900;
  tm.tm_mon = month_ - 1;
  tm.tm_mday = day_;
  // Lets mktime work out whether daylight saving time applies on that day.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  std::tm local{};
  localtime_r(&t, &local);
  long off = local.tm_gmtoff;
  // The sign is taken out first so that the divisions work on a positive number: -12600 seconds
  // gives -03:30.
  char sign = off < 0 ? '-' : '+';
  if (off < 0) off = -off;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s 00:00:00%c%02ld:%02ld", Format().c_str(), sign, off / 3600, (off % 3600) / 60);
  return buf;
}

long Date::DaysSinceEpoch() const {
  // Howard Hinnant's days_from_civil.
  int y = year_ - (month_ <= 2);
  long era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = unsigned(y - era * 400);
  unsigned doy = (153 * (month_ + (month_ > 2 ? -3 : 9)) + 2) / 5 + day_ - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + long(doe) - 719468;
}

// The inverse of DaysSinceEpoch. The day must fall in the years 1 to 9999, because the result of
// FromYmd is dereferenced without a check.
Date Date::FromDaysSinceEpoch(long z) {
  z += 719468;
  long era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = unsigned(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long y = long(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March as 0, so 10 and 11 are January and February and belong to the next
  // calendar year. Day 0 gives y 1969, mp 10 and d 1, hence 1970-01-01.
  unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return *FromYmd(int(y + (m <= 2)), int(m), int(d));
}

std::optional<Datetime> Datetime::FromFields(int y, int mo, int d, int h, int mi, int s) {
  auto date = Date::FromYmd(y, mo, d);
  if (!date || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
  Datetime r;
  r.date_ = *date;
  r.hour_ = h;
  r.minute_ = mi;
  r.second_ = s;
  return r;
}

Datetime Datetime::Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return *FromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

Result<Datetime> Datetime::parse(std::string_view text) {
  if (text.empty()) return Datetime();
  for (auto [sep, tail] :
       {std::pair{' ', Tail::None}, std::pair{' ', Tail::FractionAndOffset}, std::pair{'T', Tail::Rfc3339}}) {
    if (auto r = ParseForm(text, sep, tail)) return *r;
  }
  return Status::Error(kBadTimestamp);
}

Result<Datetime> Datetime::ParseRfc3339(std::string_view text) {
  if (auto r = ParseForm(text, 'T', Tail::Rfc3339)) return *r;
  return Status::Error("时间格式错误，应为 RFC 3339 格式：" + std::string(text));
}

Result<Datetime> Datetime::FromStored(std::string_view text) {
  if (text.empty()) return Datetime();
  // A trailing "Z" only says UTC; the wall clock is what we keep.
  if (text.back() == 'Z' || text.back() == 'z') text.remove_suffix(1);
  // The offset is required in this pass. 2025-03-01T08:00:00Z, its Z now removed, fails here and
  // is read by the next loop as 08:00:00.
  for (char sep : {' ', 'T'}) {
    if (auto r = ParseForm(text, sep, Tail::FractionAndOffset)) return *r;
  }
  // The same forms without offset, with or without fraction or seconds.
  for (char sep : {' ', 'T'}) {
    auto date = LeadingDate(text);
    if (!date || text.size() < 11 || text[10] != sep) continue;
    size_t pos = 11;
    auto clock = ReadClock(text, pos, true);
    if (!clock || !ReadFraction(text, pos) || pos != text.size()) continue;
    // The date and clock have passed their range checks, so FromFields always has a value here.
    return *FromFields(date->Year(), date->Month(), date->Day(), clock->h, clock->mi, clock->s);
  }
  // A bare date counts as midnight.
  if (text.size() == 10) {
    if (auto d = LeadingDate(text)) return *FromFields(d->Year(), d->Month(), d->Day(), 0, 0, 0);
  }
  return Status::Error(kBadTimestamp);
}

std::string Datetime::Format() const {
  if (IsZero()) return "";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s %02d:%02d:%02d", date_.Format().c_str(), hour_, minute_, second_);
  return buf;
}

}  // namespace cv::datetime
