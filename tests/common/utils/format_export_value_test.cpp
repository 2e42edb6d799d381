#include "common/utils/format_export_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cv::utils {
namespace {

using datetime::Date;
using datetime::Datetime;

TEST(FormatExportValueTest, CellValueOfEachKind) {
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
    EXPECT_EQ(got.index(), out.index()) << dal::ToText(in);
    EXPECT_EQ(got, out) << dal::ToText(in);
  }
  dal::Value nan = FormatExportValue(std::nan(""));
  ASSERT_TRUE(std::holds_alternative<double>(nan));
  EXPECT_TRUE(std::isnan(std::get<double>(nan)));
}

}  // namespace
}  // namespace cv::utils
