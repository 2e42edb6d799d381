#include "framework/dal/money_sum.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace cv::dal {
namespace {

// The rows of `sql` on `db`, one line a row, columns joined by "|".
std::string Rows(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    return out;
  }
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      auto text = sqlite3_column_text(stmt, i);
      out += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    out += "\n";
  }
  sqlite3_finalize(stmt);
  return out;
}

TEST(MoneySumTest, ThePaidTotalReadsItsCentsFromTheIndex) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(CV_SEED_DB, &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // The program's steps: a cents expression that is not the index's own is worked out
  // with round() row by row, though the index still covers the amount.
  std::string program = Rows(db, "EXPLAIN SELECT " + CentsSum("sjje") + " FROM payment_history");
  std::string plan = Rows(db, "EXPLAIN QUERY PLAN SELECT " + CentsSum("sjje") + " FROM payment_history");
  sqlite3_close(db);
  EXPECT_NE(plan.find("idx_payment_history_cents"), std::string::npos) << plan;
  EXPECT_EQ(program.find("round("), std::string::npos) << program;
}

TEST(MoneySumTest, CentsRoundEachAmountAndTwoPlacesTheSum) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  const struct {
    const char* amounts;
    const char* cents;
    const char* twoPlaces;
  } cases[] = {
      {"(0.1), (0.2)", "30", "0.3"},      // the floating sum is 0.30000000000000004
      {"(1.15), (-0.05)", "110", "1.1"},  // 1.15 is held just below itself
      {"(0.004), (0.004)", "0", "0.01"},  // more places than cents: rounded before or after
      {"(NULL)", "0", "0.0"},             // nothing to add
      {"(99999999.99), (0.01)", "10000000000", "100000000.0"},
  };
  for (const auto& c : cases) {
    std::string rows = std::string("(SELECT column1 AS amount FROM (VALUES ") + c.amounts + "))";
    EXPECT_EQ(Rows(db, "SELECT " + CentsSum("amount") + ", " + TwoPlaces(SumOrZero("amount")) + " FROM " + rows),
              std::string(c.cents) + "|" + c.twoPlaces + "\n")
        << c.amounts;
  }
  sqlite3_close(db);
}

}  // namespace
}  // namespace cv::dal
