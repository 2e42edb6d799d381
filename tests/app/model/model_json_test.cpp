// Records in and out of JSON as the pages send and read them.
#include <nlohmann/json.hpp>

#include "app/dto/login_request.h"
#include "app/dto/page_request.h"
#include "app/model/model_support.h"

namespace cv::model::testing {
namespace {

using nlohmann::json;

// The fixture holds nothing; it lets the round trip run once for each record type in AllModels, so
// a record added to that list is covered too.
template <class R>
class ModelJsonTest : public ::testing::Test {};
TYPED_TEST_SUITE(ModelJsonTest, AllModels);

TYPED_TEST(ModelJsonTest, RoundTripKeepsEveryValue) {
  using R = TypeParam;
  R sent = Filled<R>();
  json j = dal::ToJson(sent);
  R back{};
  ASSERT_TRUE(dal::FromJson(j, back)) << j.dump();
  // Every value is distinct, so a value read into the wrong field shows.
  EXPECT_EQ(dal::ToJson(back), j);
  // A shared key would slip past the comparison above, since both sides lose the same value. A
  // JSON object holds a key once, so two fields on one key leave j one entry smaller than the
  // number of fields that have a key.
  size_t keyed = 0;
  for (const auto& f : R::fields()) keyed += !f.json.empty();
  EXPECT_EQ(j.size(), keyed) << "two fields share a JSON key";
}

TEST(ContractJsonTest, AmountsTravelAsShortestTextAndUnsetDatesAsNull) {
  files::Contract c;
  // The amount is read from a JSON number here and from a string below, and goes out as text both
  // times, without trailing zeros: 1500.50 becomes 1500.5.
  ASSERT_TRUE(dal::FromJson(json{{"htje", 100}, {"htbh", "HT-20250301-0001"}}, c));
  EXPECT_EQ(dal::ToJson(c)["htje"], "100");
  // Reads into the same record without naming htbh. The number set by the first call must still be
  // there, so keys absent from the JSON leave their fields as they were.
  ASSERT_TRUE(dal::FromJson(json{{"htje", "1500.50"}, {"start_date", "2025-03-01"}, {"money_type", "人民币"}}, c));

  json out = dal::ToJson(c);
  EXPECT_EQ(out["htje"], "1500.5");
  EXPECT_EQ(out["start_date"], "2025-03-01");
  EXPECT_EQ(out["money_type"], "人民币");
  EXPECT_EQ(out["htbh"], "HT-20250301-0001");
  for (const char* unset : {"htqdrq", "end_date", "htlrrq", "htxgrq"}) EXPECT_TRUE(out[unset].is_null()) << unset;
  EXPECT_EQ(out.size(), 38u);

  files::PaymentHistory p;
  // A null amount is accepted and goes out as 0, unlike an unset date, which goes out as null.
  ASSERT_TRUE(dal::FromJson(json{{"fpje", "12345.60"}, {"sjje", nullptr}}, p));
  EXPECT_EQ(dal::ToJson(p)["fpje"], "12345.6");
  EXPECT_EQ(dal::ToJson(p)["sjje"], "0");
  // the decimal's own words, without the field's name before them
  EXPECT_EQ(dal::FromJson(json{{"sjje", "12,5"}}, p).message(),
            "error decoding string '12,5': can't convert 12,5 to decimal");
  EXPECT_EQ(dal::FromJson(json{{"htje", true}}, c).message(),
            "error decoding string 'true': can't convert true to decimal");
  EXPECT_EQ(dal::FromJson(json{{"htqdrq", 5}}, c).message(), "htqdrq: 无法将 5 转换为日期");

  files::ContractBreach b;
  ASSERT_TRUE(dal::FromJson(json{{"wyje", 99.5}}, b));
  EXPECT_TRUE(dal::ToJson(b)["wyje"].is_number());
}

TEST(SystemJsonTest, PasswordHashAndChangeTimeNeverGoOut) {
  system::SysUser u;
  u.UserName = "admin";
  u.Password = "$2b$10$abcdefghijklmnopqrstuv";
  u.UpdateTime = *datetime::Datetime::FromFields(2025, 3, 1, 8, 30, 0);
  json out = dal::ToJson(u);
  EXPECT_FALSE(out.contains("password"));
  EXPECT_FALSE(out.contains("updateTime"));
  // Looks for the hash in the whole text, so it is caught under whatever key it might travel.
  EXPECT_EQ(out.dump().find("$2b$"), std::string::npos);
  EXPECT_TRUE(out["loginDate"].is_null());

  // JSON never reaches the stored hash either.
  system::SysUser in;
  // The key is ignored, not refused: the read succeeds and Password stays empty.
  ASSERT_TRUE(dal::FromJson(json{{"password", "plain"}, {"userName", "u"}}, in));
  EXPECT_EQ(in.Password, "");
}

TEST(FilesJsonTest, AttachmentsAndLayoutsUseTheMemberNamesAsKeys) {
  files::ContractAttachment a{3, 12, "/upFiles/Contract/a.pdf"};
  EXPECT_EQ(dal::ToJson(a), (json{{"ID", 3}, {"ContractId", 12}, {"FilePath", "/upFiles/Contract/a.pdf"}}));
  json layout = dal::ToJson(files::FieldshowSet{});
  for (const char* key : {"Id", "TName", "FieldName", "FName", "IsShow", "FWidth", "IndexId", "Align"})
    EXPECT_TRUE(layout.contains(key)) << key;
}

TEST(RequestRecordsTest, PagingBindsFromQueryAndLoginFromJson) {
  struct ListRequest : dto::PageRequest {
    std::string Status;
    static const dal::Fields<ListRequest>& fields() {
      // Built once, on first use: the paging fields typed for ListRequest, then its own status.
      static const dal::Fields<ListRequest> f = [] {
        auto f = dto::PageFields<ListRequest>();
        f.push_back({"", "status", &ListRequest::Status});
        return f;
      }();
      return f;
    }
  };
  ListRequest list;
  ASSERT_TRUE(dal::FromForm({{"pageNum", {"3"}}, {"pageSize", {"20"}}, {"status", {"履行中"}}}, list));
  EXPECT_EQ(list.PageNum, 3);
  EXPECT_EQ(list.PageSize, 20);
  EXPECT_EQ(list.Status, "履行中");
  dto::PageRequest none;
  // An empty form is no error and leaves the page size at 0, while a page number that is no
  // number, as x below, makes the read fail.
  ASSERT_TRUE(dal::FromForm({}, none));
  EXPECT_EQ(none.PageSize, 0);
  EXPECT_FALSE(dal::FromForm({{"pageNum", {"x"}}}, none));

  dto::LoginRequest login;
  ASSERT_TRUE(
      dal::FromJson(json{{"username", "admin"}, {"password", "admin123"}, {"code", ""}, {"uuid", "u-1"}}, login));
  EXPECT_EQ(login.Username, "admin");
  EXPECT_EQ(login.Password, "admin123");
  EXPECT_EQ(login.Uuid, "u-1");
}

}  // namespace
}  // namespace cv::model::testing
