/*
 * Follows dates and timestamps through their three outside forms: text, JSON and database columns.
 * Parsing and formatting are tested alone first, then through the field list of a small record,
 * which the JSON functions and the queries share. The last test checks day counts from 1970-01-01
 * in both directions.
 */
#include "framework/datetime/datetime.h"

#include <gtest/gtest.h>

#include "framework/dal/database.h"
#include "framework/dal/query.h"
#include "support/temp_dir.h"

namespace cv::datetime {
namespace {

// One record serves both the JSON and the database tests, so the same field list drives either
// route.
struct Dated {
  int64_t Id = 0;
  Date Day;
  Datetime At;
  std::string Note;
  static constexpr const char* kTable = "dated";
  static const dal::Fields<Dated>& fields() {
    static const dal::Fields<Dated> f{{"id", "id", &Dated::Id, dal::kKey},
                                      {"day", "day", &Dated::Day},
                                      {"at", "at", &Dated::At},
                                      {"note", "note", &Dated::Note}};
    return f;
  }
};

TEST(DatetimeTest, ParsesTheAcceptedFormsOnly) {
  struct Case {
    std::string text;
    bool ok;
    std::string shown;
  } cases[] = {
      {"2025-03-01 08:30:00", true, "2025-03-01 08:30:00"},
      {"2025-03-01 08:30:00.123+08:00", true, "2025-03-01 08:30:00"},
      {"2025-03-01T08:30:00Z", true, "2025-03-01 08:30:00"},
      {"2025-03-01T08:30:00.5-05:00", true, "2025-03-01 08:30:00"},
      {"", true, ""},
      {"2025-03-01 08:30", false, ""},
      {"2025-02-30 08:30:00", false, ""},
      {"2025-03-01 24:00:00", false, ""},
      {"2025-03-01 08:30:00+0800", false, ""},
  };
  // A fraction is dropped and a zone is accepted but not applied: "08:30:00.5-05:00" still shows
  // 08:30:00. Empty text parses to an unset value that formats as empty.
  for (const auto& c : cases) {
    auto r = Datetime::parse(c.text);
    EXPECT_EQ(r.ok(), c.ok) << c.text;
    if (r.ok()) {
      EXPECT_EQ(r->Format(), c.shown) << c.text;
    } else {
      EXPECT_EQ(r.error(), kBadTimestamp);
    }
  }
  // Month and day need two digits, and the day must exist: 2025 is no leap year, 2024 is.
  EXPECT_FALSE(Date::parse("2025-3-1").ok());
  EXPECT_FALSE(Date::parse("2025-02-29").ok());
  EXPECT_TRUE(Date::parse("2024-02-29").ok());
}

TEST(DatetimeTest, JsonReadingKeepsTheValueOnEmptyAndNullAndRefusesTheWrongForm) {
  // The same `d` goes through every read below, so each step also shows what the one before left
  // in place.
  Dated d;
  ASSERT_TRUE(dal::FromJson(nlohmann::json{{"day", "2025-03-01"}, {"at", "2025-03-01T08:30:00Z"}}, d));
  EXPECT_EQ(d.Day.Format(), "2025-03-01");
  EXPECT_EQ(d.At.Format(), "2025-03-01 08:30:00");

  ASSERT_TRUE(dal::FromJson(nlohmann::json{{"day", ""}, {"at", nullptr}}, d));
  EXPECT_EQ(d.Day.Format(), "2025-03-01");
  EXPECT_EQ(d.At.Format(), "2025-03-01 08:30:00");

  // A date field does not cut the time off a longer text; it refuses the whole text.
  EXPECT_FALSE(dal::FromJson(nlohmann::json{{"day", "2025-03-01 08:30:00"}}, d));
  EXPECT_FALSE(dal::FromJson(nlohmann::json{{"at", "yesterday"}}, d));
  EXPECT_FALSE(dal::FromJson(nlohmann::json{{"day", 20250301}}, d));
  // The refused reads have not touched the day.
  EXPECT_EQ(d.Day.Format(), "2025-03-01");

  // Writing is not the mirror of reading: an unset date goes out as null, while null coming in
  // leaves the old value.
  auto out = dal::ToJson(Dated{});
  EXPECT_TRUE(out["day"].is_null());
  EXPECT_TRUE(out["at"].is_null());
}

TEST(DatetimeTest, StoredFormsRoundTripThroughTheDatabase) {
  testing::TempDir dir;
  std::string path = dir / "t.db";
  // SQLite takes a file of zero length as an empty database.
  dir.Write("t.db", "");
  dal::Database db;
  ASSERT_TRUE(db.Open(path));
  db.Run([](dal::Conn& c) {
    return c.Exec("CREATE TABLE dated (id INTEGER PRIMARY KEY, day DATE, at DATETIME, note TEXT)");
  });

  Dated d;
  d.Day = *Date::FromYmd(2025, 3, 1);
  // The fraction and the zone given here are both gone from the stored text checked below.
  d.At = *Datetime::parse("2025-03-01 08:30:00.999+08:00");
  d.Note = "x";
  ASSERT_TRUE(db.Run([&](dal::Conn& c) { return dal::Insert(c, d); }));

  auto raw = db.Run([](dal::Conn& c) { return c.Query("SELECT day, at FROM dated"); });
  ASSERT_TRUE(raw);
  // A day is stored as midnight with a +08:00 zone, a timestamp without any zone. SQL that
  // compares these columns as text has to allow for the difference.
  EXPECT_EQ(dal::ToText((*raw)[0].values[0]), "2025-03-01 00:00:00+08:00");
  EXPECT_EQ(dal::ToText((*raw)[0].values[1]), "2025-03-01 08:30:00");

  auto back = db.Run([](dal::Conn& c) { return dal::Query<Dated>().First(c); });
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Day, d.Day);
  EXPECT_EQ(dal::ToJson(*back)["at"], "2025-03-01 08:30:00");

  // An unset date is NULL; an integer in a date column is no date.
  ASSERT_TRUE(db.Run([](dal::Conn& c) { return c.Exec("INSERT INTO dated (id, day, at) VALUES (2, NULL, 17)"); }));
  // The insert succeeds because SQLite does not enforce the declared type, and 17 stays an
  // integer. The failure comes only when the row is read into the record.
  auto bad = db.Run([](dal::Conn& c) { return dal::Query<Dated>().Where("id = 2").First(c); });
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find(kBadTimestamp), std::string::npos);
}

TEST(DatetimeTest, DayArithmeticRoundTrips) {
  // 1899-12-30 lies before the epoch and gives a negative count, -25569, so the way back has to
  // handle numbers below zero.
  for (auto [y, m, d] : {std::tuple{1970, 1, 1}, {2000, 2, 29}, {2024, 12, 31}, {1899, 12, 30}}) {
    Date date = *Date::FromYmd(y, m, d);
    EXPECT_EQ(Date::FromDaysSinceEpoch(date.DaysSinceEpoch()), date);
  }
  // Fixes the starting point: an offset made in both directions would cancel out in the round
  // trips above.
  EXPECT_EQ(Date::FromYmd(1970, 1, 2)->DaysSinceEpoch(), 1);
}

}  // namespace
}  // namespace cv::datetime
