// The caps in code against the shipped database: every text column has one, a declared
// varchar(n) is its cap, and the shipped rows fit, so that editing one of them never fails.
#include "framework/dal/column_lengths.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/dal/database.h"
#include "support/temp_dir.h"

namespace cv::dal {
namespace {

// SQLite's own table.
const std::set<std::string> kUncapped{"sqlite_sequence"};

// Folding case first makes "VARCHAR(50)" match as "varchar(50)". The cast keeps std::tolower
// defined for bytes above 127. A bare "char" without a length does not count as text here.
bool IsText(const std::string& declared) {
  std::string type;
  for (char ch : declared) type += char(std::tolower(static_cast<unsigned char>(ch)));
  return type == "text" || type.find("char(") != std::string::npos;
}

TEST(ColumnLengthsTest, EveryShippedTextColumnHasACapAndTheShippedRowsFit) {
  testing::TempDir dir;
  Database db;
  ASSERT_TRUE(db.Open(dir.CopySeedDb()));
  auto tables = db.Run([](Conn& c) { return c.Query("SELECT name FROM sqlite_master WHERE type = 'table'"); });
  ASSERT_TRUE(tables);
  // Counts the columns really compared; without the check at the end, a query that gave no text
  // columns would let the test pass with nothing tested.
  int checked = 0;
  for (const Row& table : *tables) {
    std::string name = ToText(table.values[0]);
    if (kUncapped.count(name)) continue;
    auto columns = db.Run([&](Conn& c) { return c.Query("PRAGMA table_info(" + name + ")"); });
    ASSERT_TRUE(columns);
    for (const Row& column : *columns) {
      std::string columnName = ToText(column.Get("name")), declared = ToText(column.Get("type"));
      if (!IsText(declared)) continue;
      SCOPED_TRACE(name + "." + columnName + " " + declared);
      ++checked;
      size_t cap = TextCap(name, columnName);
      EXPECT_GT(cap, 0u);
      EXPECT_LE(cap, 32767u);
      // For "varchar(50)" the bracket is at 7, so the text from 8 on is "50)" and stoul stops at
      // the bracket with 50. Plain TEXT has no bracket and only needs a cap within the range
      // above.
      if (size_t open = declared.find('('); open != std::string::npos) {
        EXPECT_EQ(cap, std::stoul(declared.substr(open + 1)));
      }
      auto longest = db.Run([&](Conn& c) { return c.Scalar("SELECT max(length(" + columnName + ")) FROM " + name); });
      ASSERT_TRUE(longest);
      // max() gives NULL for a table with no rows or a column holding only NULLs; there is then no
      // integer to compare.
      if (auto n = std::get_if<int64_t>(&*longest)) {
        EXPECT_LE(size_t(*n), cap);
      }
    }
  }
  EXPECT_GT(checked, 100);
}

TEST(ColumnLengthsTest, CharactersAreCountedNotBytes) {
  EXPECT_TRUE(CheckTextLength("payment_history", "sfbh", std::string(50, 'x'), "sfbh"));
  EXPECT_EQ(CheckTextLength("payment_history", "sfbh", std::string(51, 'x'), "sfbh").message(),
            "sfbh的长度不能超过 50 个字符");
  // Each of these characters takes three bytes in UTF-8, so the 150 bytes below must still pass a
  // cap of 50.
  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += "汉";
  EXPECT_TRUE(CheckTextLength("payment_history", "sfbh", fifty, "sfbh"));
  EXPECT_FALSE(CheckTextLength("payment_history", "sfbh", fifty + "汉", "收付编号"));
  EXPECT_TRUE(CheckTextLength("payment_history", "sfbh", Value(int64_t(1)), "sfbh"));  // no text
  EXPECT_TRUE(CheckTextLength("no_such_table", "name", std::string(100000, 'x'), "name"));
}

}  // namespace
}  // namespace cv::dal
