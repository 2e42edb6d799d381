/*
 * Checks that names are split at underscores and joined again with each piece's first letter in
 * upper case.
 */
#include "common/utils/camel_case.h"

#include <gtest/gtest.h>

namespace cv::utils {

// Empty pieces add nothing, so "a__b" gives "AB"; a first byte that is no lower-case letter stays
// as it is.
TEST(CamelCaseTest, JoinsPiecesWithUpperCaseFirstBytes) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"start_date", "StartDate"},
      {"htbh", "Htbh"},
      {"zdy1", "Zdy1"},
      {"a__b", "AB"},
      {"_", ""},
      {"", ""},
      {"_lead_trail_", "LeadTrail"},
      {"user_ID", "UserID"},
      {"1st_item", "1stItem"},
      {"名称_x", "名称X"},
  };
  for (const Case& c : cases) EXPECT_EQ(toCamelCase(c.in), c.out) << c.in;
}

}  // namespace cv::utils
