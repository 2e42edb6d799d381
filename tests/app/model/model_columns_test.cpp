// Every record against its table: the shipped database must hold the record's columns, and a
// row written from the record must read back whole.
#include <set>

#include "app/model/model_support.h"

namespace cv::model::testing {
namespace {

// The names of `a` that `b` lacks, comma-separated.
std::string Without(const std::set<std::string>& a, const std::set<std::string>& b) {
  std::string out;
  for (const auto& name : a)
    if (!b.count(name)) out += (out.empty() ? "" : ", ") + name;
  return out;
}

template <class R>
class ModelColumnsTest : public ::testing::Test {};
TYPED_TEST_SUITE(ModelColumnsTest, AllModels);

TYPED_TEST(ModelColumnsTest, ShippedTableHasExactlyTheRecordsColumns) {
  using R = TypeParam;
  ModelDb m;

  auto info = m.db.Run([](dal::Conn& c) { return c.Query(std::string("PRAGMA table_info(") + R::kTable + ")"); });
  ASSERT_TRUE(info) << info.error();
  ASSERT_FALSE(info->empty()) << "no table " << R::kTable;
  std::set<std::string> inTable, keys;
  for (const auto& row : *info) {
    std::string name = dal::ToText(row.Get("name"));
    inTable.insert(name);
    if (dal::ToText(row.Get("pk")) != "0") keys.insert(name);
  }
  std::set<std::string> inRecord, recordKeys;
  for (const auto& f : R::fields()) {
    if (f.column.empty()) continue;
    inRecord.insert(std::string(f.column));
    if (f.isKey()) recordKeys.insert(std::string(f.column));
  }
  EXPECT_EQ(Without(inRecord, inTable), "") << "missing from table " << R::kTable;
  EXPECT_EQ(Without(inTable, inRecord), "") << "in table " << R::kTable << " but not in the record";
  if (!recordKeys.empty()) {
    EXPECT_EQ(keys, recordKeys) << R::kTable;
  }
}

TYPED_TEST(ModelColumnsTest, StoredRowReadsBackWhole) {
  using R = TypeParam;
  ModelDb m;
  R written = Filled<R>();
  auto id = m.db.Run([&](dal::Conn& c) { return dal::Insert(c, written); });
  ASSERT_TRUE(id) << id.error();

  // By the key, or by the first column for the link tables: every value is unique here.
  const auto* by = dal::KeyField<R>();
  if (!by) by = &R::fields().front();
  auto read = m.db.Run([&](dal::Conn& c) {
    return dal::Query<R>().Where(std::string(by->column) + " = ?", {dal::GetValue(written, *by)}).First(c);
  });
  ASSERT_TRUE(read) << read.error();
  for (const auto& f : R::fields()) {
    if (f.column.empty()) continue;
    EXPECT_EQ(dal::ToText(dal::GetValue(*read, f)), dal::ToText(dal::GetValue(written, f)))
        << R::kTable << "." << f.column;
  }
}

}  // namespace
}  // namespace cv::model::testing
