#include "framework/dal/day_of.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace cv::dal {
namespace {

// The plan SQLite makes for `sql` on the shipped database, its details joined.
std::string PlanOf(const std::string& sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(CV_SEED_DB, &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  std::string plan;
  if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &stmt, nullptr) == SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW) plan += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
  else ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return plan;
}

TEST(DayOfTest, ComparisonsUseTheIndexesOnADay) {
  const struct {
    const char* column;
    const char* index;
  } cases[] = {{"start_date", "idx_contract_start_day"}, {"end_date", "idx_contract_end_day"}};
  for (const auto& c : cases) {
    std::string day = DayOf(c.column);
    // A scan may walk the index too; only a search is led by the expression.
    std::string plan = PlanOf("SELECT id FROM contract WHERE " + day + " >= ? AND " + day + " <= ?");
    EXPECT_TRUE(plan.starts_with("SEARCH") && plan.find(c.index) != std::string::npos) << c.column << ": " << plan;
  }
}

}  // namespace
}  // namespace cv::dal
