/*
 * Proposes the next number of the day for a kind of record: it reads the latest number stored
 * under today's prefix and adds one to its last four digits. ProposeDailyNumber first asks
 * SettingSwitch and IsTrueWord whether to propose at all, then takes the prefix from TodayPrefix
 * and runs one query. Nothing is written, so two calls on the same day with no insert between them
 * give the same number.
 */
#include "app/service/files/daily_number.h"

#include <algorithm>
#include <cstdio>

#include "common/utils/padding.h"
#include "framework/dal/database.h"
#include "framework/datetime/datetime.h"

namespace cv::service::files {

bool IsTrueWord(std::string_view text) {
  for (std::string_view word : {"1", "t", "T", "TRUE", "true", "True"})
    if (text == word) return true;
  return false;
}

bool SettingSwitch(dal::Database& db, std::string_view column) {
  auto v = db.Run(
      [&](dal::Conn& c) { return c.Scalar("SELECT " + std::string(column) + " FROM baseset ORDER BY id LIMIT 1"); });
  if (!v) return false;
  // The switch may arrive as an integer or as a text, so both forms are read; NULL and other types
  // fall through to off.
  if (auto n = std::get_if<int64_t>(&*v)) return *n != 0;
  if (auto s = std::get_if<std::string>(&*v)) return IsTrueWord(*s);
  return false;
}

static std::string TodayPrefix(std::string_view kind) {
  auto today = datetime::Date::Today();
  char ymd[16];
  std::snprintf(ymd, sizeof ymd, "%04d%02d%02d", today.Year(), today.Month(), today.Day());
  return std::string(kind) + "-" + ymd + "-";
}

std::string ProposeDailyNumber(dal::Database& db, std::string_view table, std::string_view column,
                               std::string_view kind, std::string_view switchColumn, std::string_view isadd) {
  if (!SettingSwitch(db, switchColumn) && !IsTrueWord(isadd)) return "";
  std::string prefix = TodayPrefix(kind);
  auto latest = db.Run([&](dal::Conn& c) {
    return c.Query("SELECT " + std::string(column) + " FROM " + std::string(table) + " WHERE " + std::string(column) +
                       " LIKE ? ORDER BY id DESC LIMIT 1",
                   {prefix + "%"});
  });
  if (!latest) return "";
  std::string number = latest->empty() ? "" : dal::ToText(latest->front().values.front());
  if (number.empty()) return prefix + "0001";
  if (number.size() < 4) return "";
  std::string tail = number.substr(number.size() - 4);
  if (!std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; })) return "";
  // The digit check above keeps std::stoi from throwing: a tail of 0041 reads as 41 and is written
  // back as 0042.
  return prefix + utils::Padl(std::to_string(std::stoi(tail) + 1), 4, '0');
}

}  // namespace cv::service::files
