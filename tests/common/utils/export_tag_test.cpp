/*
 * Runs a table of tag texts through parseExportTag and ExportTagWidth, so that one row fixes both
 * the name and the width a text yields. A missing name key gives an empty name. A width that is
 * missing, negative, not finite or followed by other text gives the fallback.
 */
#include "common/utils/export_tag.h"

#include <gtest/gtest.h>

namespace cv::utils {

TEST(ExportTagTest, NameAndWidthOfTagTexts) {
  struct Case {
    const char* tag;
    const char* name;
    double width;  // with a fallback of 15
  };
  const Case cases[] = {
      {"name=用户账号,width=15", "用户账号", 15},
      {" name = 金额 , width = 12 ", "金额", 12},
      {"name=金额,width=abc", "金额", 15},
      {"name=金额,width=", "金额", 15},
      {"width=12", "", 12},
      {"name=,width=5", "", 5},
      {"", "", 15},
      {"name=a;width=3,5", "a", 15},  // ";" separates, so the width reads "3,5"
      {"name=甲,乙;width=22.5", "甲,乙", 22.5},
      {"name=x=y,width=1", "x=y", 1},  // split at the first "="
      {"noequals,name=b", "b", 15},
      {"name=first,name=second", "first", 15},
      {"Name=upper,width=8", "", 8},  // keys are case-sensitive
      {"name=n,width=+15", "n", 15},
      {"name=n,width=-3", "n", 15},
      {"name=n,width=nan", "n", 15},
      {"name=n,width=inf", "n", 15},
      {"name=n,width=12px", "n", 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseExportTag(c.tag, "name"), c.name) << c.tag;
    // Exact comparison of doubles works here because the widths, 22.5 included, have exact binary
    // forms.
    EXPECT_EQ(ExportTagWidth(c.tag, 15), c.width) << c.tag;
  }
}

}  // namespace cv::utils
