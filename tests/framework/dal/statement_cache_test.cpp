/*
 * Exercises a cache of prepared SQLite statements: which ones it keeps, which it drops, and how it
 * treats those still in use. The tests compare the cache's own size with the statements the
 * connection itself reports, so one that is dropped but not finalized shows up.
 */
#include "framework/dal/statement_cache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <vector>

namespace cv::dal {
namespace {

class StatementCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK); }
  // sqlite3_close answers SQLITE_BUSY while a statement remains. The cache is a local of the test
  // body, so it is already destroyed here.
  void TearDown() override { EXPECT_EQ(sqlite3_close(db), SQLITE_OK) << "a statement was left unfinalized"; }

  // Walks SQLite's own list, which also counts statements the cache no longer knows.
  int Statements() const {
    int n = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st)) ++n;
    return n;
  }
  sqlite3* db = nullptr;
};

TEST_F(StatementCacheTest, KeepsTheMostRecentlyUsedUpToItsCapacity) {
  StatementCache cache(2);
  sqlite3_stmt* first = nullptr;
  {
    auto a = cache.Acquire(db, "SELECT 1");
    ASSERT_TRUE(a);
    first = a->get();
  }
  cache.Acquire(db, "SELECT 2");
  cache.Acquire(db, "SELECT 1");  // used again: now the most recent
  cache.Acquire(db, "SELECT 3");  // "SELECT 2" leaves
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(Statements(), 2);
  // The same pointer as at the start means the statement was reused and not prepared again.
  EXPECT_EQ(cache.Acquire(db, "SELECT 1")->get(), first);

  // Statements in use are never dropped; the bound holds again once they are free.
  {
    std::vector<PreparedStatement> held;
    // Capacity is two, but all three are held, so the size has to grow to 3.
    for (const char* sql : {"SELECT 4", "SELECT 5", "SELECT 6"}) held.push_back(cache.Acquire(db, sql).value());
    EXPECT_EQ(cache.size(), 3u);
  }
  cache.Acquire(db, "SELECT 7");
  EXPECT_EQ(cache.size(), 2u);
  EXPECT_EQ(Statements(), 2);
}

TEST_F(StatementCacheTest, ClearFinalizesEveryStatementEvenOneStillInUse) {
  StatementCache cache(8);
  cache.Acquire(db, "SELECT 1");
  std::optional<PreparedStatement> busy(cache.Acquire(db, "SELECT 2").value());
  // Stepping to a row leaves the statement in the middle of a run when Clear comes.
  ASSERT_EQ(sqlite3_step(busy->get()), SQLITE_ROW);
  cache.Clear();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(Statements(), 1);  // the one in use, until its use ends
  busy.reset();
  EXPECT_EQ(Statements(), 0);
}

TEST_F(StatementCacheTest, TextsThatAreLongOrFailOrHoldNoStatementAreNotKept) {
  StatementCache cache(8);
  // The trailing blanks make the text 8 characters longer than the limit without changing the
  // statement.
  std::string longText = "SELECT 1" + std::string(StatementCache::kLongestKeptSql, ' ');
  EXPECT_TRUE(cache.Acquire(db, longText));
  auto bad = cache.Acquire(db, "SELEC 1");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("syntax error"), std::string::npos);
  auto blank = cache.Acquire(db, "  -- nothing");
  ASSERT_TRUE(blank);
  // SQLite prepares a text of comments alone successfully, but to a null statement, so success
  // does not promise a usable pointer.
  EXPECT_EQ(blank->get(), nullptr);
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(Statements(), 0);
}

}  // namespace
}  // namespace cv::dal
