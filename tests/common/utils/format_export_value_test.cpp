/*
 * Checks how record values become export cells, first one value at a time and then field by field.
 * Unset values and most zeros become an empty string, true becomes text, and dates and times are
 * written out, while other numbers keep their kind. The second test takes FindFieldValue followed
 * by FormatExportValue as the reference, and PutExportField must write the same cell.
 */
#include "common/utils/format_export_value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/utils/find_field_value.h"

namespace cv::utils {
namespace {

using datetime::Date;
using datetime::Datetime;

TEST(FormatExportValueTest, CellValueOfEachKind) {
  // Each pair holds the input and then the expected cell. Integer zero stays a number, whereas 0.0
  // and the decimal 0.00 turn into an empty string.
  const std::pair<dal::Value, dal::Value> cases[] = {
      {dal::Value(), std::string()},
      {true, std::string("是")},
      {false, std::string()},
      {0.0, std::string()},
      {-0.0, std::string()},
      {2.5, 2.5},
      {Date(), std::string()},
      {*Date::FromYmd(2025, 3, 1), std::string("2025-03-01")},
      {Datetime(), std::string()},
      {*Datetime::FromFields(2025, 3, 1, 8, 5, 9), std::string("2025-03-01 08:05:09")},
      {*Decimal::Parse("0.00"), std::string()},
      {*Decimal::Parse("12.50"), *Decimal::Parse("12.50")},
      {int64_t(0), int64_t(0)},
      {int64_t(7), int64_t(7)},
      {std::string(), std::string()},
      {std::string("甲"), std::string("甲")},
  };
  for (const auto& [in, out] : cases) {
    dal::Value got = FormatExportValue(in);
    // The index tells which kind the variant holds, so a number that came out as text is reported
    // apart from a wrong value of the right kind.
    EXPECT_EQ(got.index(), out.index()) << dal::ToText(in);
    EXPECT_EQ(got, out) << dal::ToText(in);
  }
  // NaN is unequal even to itself, so it cannot be a row of the table. It has to pass through as a
  // double and not be blanked like 0.0.
  dal::Value nan = FormatExportValue(std::nan(""));
  ASSERT_TRUE(std::holds_alternative<double>(nan));
  EXPECT_TRUE(std::isnan(std::get<double>(nan)));
}

// One field of each kind a record can hold.
struct Kinds {
  int64_t Id = 0;
  int Count = 0;
  double Ratio = 0;
  bool Archived = false;
  std::string Name;
  Decimal Amount;
  Date Signed;
  Datetime Changed;
  static const dal::Fields<Kinds>& fields() {
    static const dal::Fields<Kinds> f{
        {"id", "id", &Kinds::Id},
        {"count", "count", &Kinds::Count},
        {"ratio", "ratio", &Kinds::Ratio},
        {"archived", "archived", &Kinds::Archived},
        {"name", "name", &Kinds::Name},
        {"amount", "amount", &Kinds::Amount},
        {"signed_date", "signedDate", &Kinds::Signed},
        {"changed_at", "changedAt", &Kinds::Changed},
    };
    return f;
  }
};

// A streamed export puts each cell into the one the column held before; it must come out
// as the by-name look-up and FormatExportValue give it, whatever that cell held.
TEST(FormatExportValueTest, PutIntoAReusedCellGivesTheSameCellAsTheLookUp) {
  Kinds zero;  // every field unset, as NULL columns read
  // The values stand in member order, as aggregate initialisation needs. The name takes 43 bytes
  // in UTF-8, 40 plus 3, to cover a text longer than the usual in-place string buffer.
  Kinds set{7,
            3,
            0.5,
            true,
            std::string(40, 'x') + "甲",
            *Decimal::Parse("1234.50"),
            *Date::FromYmd(2025, 3, 1),
            *Datetime::FromFields(2025, 3, 1, 8, 5, 9)};
  Kinds negative{-1,
                 -2,
                 -0.25,
                 false,
                 "乙",
                 *Decimal::Parse("-0.01"),
                 *Date::FromYmd(1999, 12, 31),
                 *Datetime::FromFields(1999, 12, 31, 23, 59, 59)};
  // Cells of different kinds to write over, among them a text longer than any name written, so
  // that leftover bytes would show.
  const std::vector<dal::Value> before = {
      dal::Value(), std::string(100, 'y'), int64_t(5), 2.5, true, *Decimal::Parse("9.99"), *Date::FromYmd(2000, 1, 1)};
  for (const char* name : {"id", "count", "ratio", "archived", "name", "amount", "signed_date", "changed_at"}) {
    const dal::Field<Kinds>* field = FindFieldByName<Kinds>(name);
    ASSERT_NE(field, nullptr) << name;
    // The unset record comes round again at the end, after records with values, so a result
    // carried over between calls would show.
    for (const Kinds* record : {&zero, &set, &negative, &zero}) {
      dal::Value expected = FormatExportValue(*FindFieldValue(*record, name));
      for (const auto& held : before) {
        // A fresh copy for each call, because PutExportField overwrites the cell and the next
        // field needs the held value intact.
        dal::Value cell = held;
        PutExportField(*record, *field, cell);
        EXPECT_EQ(cell.index(), expected.index()) << name << " over " << dal::ToText(held);
        EXPECT_EQ(cell, expected) << name << " over " << dal::ToText(held);
      }
    }
  }
}

}  // namespace
}  // namespace cv::utils
