/*
 * Holds the direct JSON writer to the bytes of the slower route, which builds a JSON tree and
 * dumps it. The same rows go through ToJsonText and TreeText, one at a time and then as one array,
 * so escaping, key order, number forms and separators all have to agree.
 */
#include "framework/dal/record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace cv::dal {
namespace {

// Every kind of field, declared out of key order, with one key given twice.
struct Sample {
  int64_t Id = 0;
  int Small = 0;
  double Ratio = 0;
  bool Flag = false;
  std::string Text, Shadowed;
  Decimal Amount;
  datetime::Date Day;
  datetime::Datetime At;

  static const Fields<Sample>& fields() {
    // Two fields share the key "text". A JSON object in the tree holds one value per key and sorts
    // its keys, so the direct writer has to do likewise.
    static const Fields<Sample> f{
        {"text", "text", &Sample::Text},    {"id", "id", &Sample::Id, kKey}, {"small", "Small", &Sample::Small},
        {"ratio", "ratio", &Sample::Ratio}, {"flag", "flag", &Sample::Flag}, {"amount", "amount", &Sample::Amount},
        {"day", "day", &Sample::Day},       {"at", "at", &Sample::At},       {"shadowed", "text", &Sample::Shadowed},
        {"hidden", "", &Sample::Text},
    };
    return f;
  }
};

std::string TreeText(const std::vector<Sample>& rows) {
  // Without the replace handler dump() throws on text that is not valid UTF-8, such as "\xff".
  return ToJson(rows).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST(RecordJsonTextTest, WritesTheBytesTheTreeDumps) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The broken texts are a stray byte, a character cut short, an overlong slash, a surrogate and a
  // code point past U+10FFFF.
  const char* texts[] = {
      "",           "合同 \"甲\" \\ 乙", "\b\f\n\r\t\x01\x1f\x7f", "/斜线/",           "\xff",
      "尾\xe4\xb8", "\xc0\xaf",          "\xed\xa0\x80",           "\xf4\x90\x80\x80", "\xf0\x9f\x98\x80 ok",
  };
  std::vector<Sample> rows;
  for (const char* text : texts) {
    Sample s;
    s.Text = text;
    s.Shadowed = std::string("影") + text;
    rows.push_back(s);
  }
  Sample full;
  // This is -(2^53 + 1), which no double can hold, so a detour through double would change it.
  full.Id = -9007199254740993;
  full.Small = -7;
  full.Flag = true;
  full.Amount = *Decimal::Parse("-1234567.80");
  full.Day = *datetime::Date::FromYmd(2025, 3, 1);
  full.At = *datetime::Datetime::FromFields(2025, 12, 31, 23, 59, 58);
  // JSON has no NaN or infinity; the tree dumps both as null.
  for (double ratio : {0.0, 0.1, -2.5e-300, 1e21, 123456789.125, nan, std::numeric_limits<double>::infinity()}) {
    full.Ratio = ratio;
    rows.push_back(full);
  }
  for (const auto& row : rows) EXPECT_EQ(ToJsonText(std::vector<Sample>{row}), TreeText({row})) << row.Text;
  EXPECT_EQ(ToJsonText(rows), TreeText(rows));
  EXPECT_EQ(ToJsonText(std::vector<Sample>{}), "[]");
}

}  // namespace
}  // namespace cv::dal
