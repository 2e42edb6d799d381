/*
 * Inserts contract rows by SQL and checks the number proposed next, which depends on today's date
 * prefix, on the order of insertion and on the switch stored in baseset or a word passed in its
 * place.
 */
#include "app/service/files/daily_number.h"

#include "app/api_fixture.h"
#include "framework/datetime/datetime.h"

namespace cv::service::files {
namespace {

class DailyNumberTest : public testing::ApiTest {
 protected:
  static std::string Today() {
    auto d = datetime::Date::Today().Format();
    // Cuts year, month and day out of the dashed date, so 2025-01-05 becomes HT-20250105-.
    return "HT-" + d.substr(0, 4) + d.substr(5, 2) + d.substr(8, 2) + "-";
  }
  static std::string Propose(std::string_view isadd = "true") {
    return ProposeDailyNumber(dal::AppDB(), "contract", "htbh", "HT", "htid_add", isadd);
  }
  static void Add(const std::string& htbh) { Exec("INSERT INTO contract (htbh) VALUES (?)", {htbh}); }
};

TEST_F(DailyNumberTest, ContinuesFromTheLatestInsertedNumberOfToday) {
  const std::string p = Today();
  EXPECT_EQ(Propose(), p + "0001");
  Add("HT-20000101-0500");  // another day's number does not count
  EXPECT_EQ(Propose(), p + "0001");
  Add(p + "0120");
  Add(p + "0009");
  EXPECT_EQ(Propose(), p + "0010");  // the latest inserted, not the highest
  Add(p + "9999");
  // After 9999 the counter wraps to four zeros instead of growing a fifth digit. A tail that is no
  // number, as in 00A1, gives an empty proposal.
  EXPECT_EQ(Propose(), p + "0000");
  Add(p + "00A1");
  EXPECT_EQ(Propose(), "");
  Add(p);
  EXPECT_EQ(Propose(), "");  // a bare prefix ends in "-"
}

TEST_F(DailyNumberTest, TheSwitchOrATrueWord) {
  Exec("UPDATE baseset SET htid_add = 0");
  for (const char* word : {"1", "t", "T", "TRUE", "true", "True"}) EXPECT_EQ(Propose(word), Today() + "0001") << word;
  for (const char* word : {"", "0", "yes", "on", "tRUE", " true"}) EXPECT_EQ(Propose(word), "") << word;
  Exec("UPDATE baseset SET htid_add = 1");
  EXPECT_EQ(Propose(""), Today() + "0001");
  // Without a settings row the switch counts as off.
  Exec("DELETE FROM baseset");
  EXPECT_EQ(Propose("0"), "");
}

}  // namespace
}  // namespace cv::service::files
