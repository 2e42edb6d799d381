/*
 * Looks up fields of a sample record by a text name and checks the value that comes back. The
 * record's table ties a column name and a JSON key to a member, and a look-up may use either of
 * them or the member's own name. A name that matches nothing gives an empty optional.
 */
#include "common/utils/find_field_value.h"

#include <gtest/gtest.h>

namespace cv::utils {
namespace {

using datetime::Date;
using datetime::Datetime;

// An embedded record: its fields are listed in the outer record's table.
struct Audit {
  std::string CreateBy;
  Datetime CreateTime;
};

struct Agreement : Audit {
  int64_t Id = 0;
  std::string Htbh;
  Date StartDate;
  std::string StatusText;  // JSON only
  std::string Zdy1;        // column only
  static const dal::Fields<Agreement>& fields() {
    // An empty string in the first or second place means that the field has no column or no JSON
    // key. The audit entries point to members of the base struct, so the table has to accept those
    // too.
    static const dal::Fields<Agreement> f{
        {"id", "id", &Agreement::Id, dal::kKey},
        {"htbh", "htbh", &Agreement::Htbh},
        {"start_date", "startDate", &Agreement::StartDate},
        {"", "statusText", &Agreement::StatusText},
        {"zdy1", "", &Agreement::Zdy1},
        {"create_by", "createBy", &Agreement::CreateBy},
        {"create_time", "createTime", &Agreement::CreateTime},
    };
    return f;
  }
};

TEST(FindFieldValueTest, ByKeyColumnOrMemberName) {
  Agreement a;
  a.Htbh = "HT-20250301-0001";
  a.StartDate = *Date::FromYmd(2025, 3, 1);
  a.StatusText = "履行中";
  a.Zdy1 = "自定义";
  a.CreateBy = "admin";
  a.CreateTime = *Datetime::FromFields(2025, 3, 1, 8, 5, 9);

  const std::pair<const char*, dal::Value> found[] = {
      {"htbh", a.Htbh},
      {"Htbh", a.Htbh},
      {"start_date", a.StartDate},
      {"startDate", a.StartDate},
      {"StartDate", a.StartDate},
      {"statusText", a.StatusText},
      {"status_text", a.StatusText},
      {"StatusText", a.StatusText},
      {"zdy1", a.Zdy1},
      {"Zdy1", a.Zdy1},
      {"create_by", a.CreateBy},
      {"CreateTime", a.CreateTime},
      {"id", int64_t(0)},  // a zero value is a value
  };
  for (const auto& [name, value] : found) {
    auto v = FindFieldValue(a, name);
    ASSERT_TRUE(v.has_value()) << name;
    EXPECT_EQ(*v, value) << name;
  }
  // The empty name must not match the table's empty strings, and "HTBH" shows that case is not
  // ignored.
  for (const char* name : {"HTBH", "start__", "missing", "", "_"})
    EXPECT_FALSE(FindFieldValue(a, name).has_value()) << name;
}

}  // namespace
}  // namespace cv::utils
