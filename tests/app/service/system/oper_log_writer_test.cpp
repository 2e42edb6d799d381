/*
 * Writes operation log entries and reads the table back to check them. Writing has no result to
 * inspect, so the stored rows are the only evidence of success, of failure and of how long texts
 * are cut.
 */
#include "app/service/system/oper_log_writer.h"

#include "app/api_fixture.h"

namespace cv::service::system {
namespace {

using OperLogWriterTest = testing::ApiTest;

TEST_F(OperLogWriterTest, WritesOneRowForTheOperatorGiven) {
  // Taken before the write, so the row's time, compared as text, may equal it but not precede it.
  auto before = datetime::Datetime::Now().Format();
  WriteOperLog("admin", "新增货币类型[美元]", kBusinessAdd);

  auto rows = dal::AppDB().Run([](dal::Conn& c) { return c.Query("SELECT * FROM sys_oper_log"); });
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 1u);
  const auto& row = rows->front();
  EXPECT_EQ(dal::ToText(row.Get("title")), "新增货币类型[美元]");
  EXPECT_EQ(dal::ToText(row.Get("business_type")), "1");
  EXPECT_EQ(dal::ToText(row.Get("oper_name")), "admin");
  EXPECT_EQ(dal::ToText(row.Get("status")), "0");
  EXPECT_GE(dal::ToText(row.Get("oper_time")), before);

  // A failed insert changes nothing and reports nothing.
  Exec("ALTER TABLE sys_oper_log RENAME TO sys_oper_log_away");
  // The table is away under another name, so the insert has nowhere to go. The count afterwards
  // must still be 1.
  WriteOperLog("admin", "删除货币类型[美元]", kBusinessDelete);
  Exec("ALTER TABLE sys_oper_log_away RENAME TO sys_oper_log");
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 1);
}

TEST_F(OperLogWriterTest, TextsOverTheirCapsAreCutOnACharacterBoundaryAndTheRowKept) {
  // Three-byte characters after one letter: a cut by bytes would fall inside one of them.
  std::string title = "x";
  for (int i = 0; i < 40000; ++i) title += "删";
  WriteOperLog(std::string(60, 'o'), title, kBusinessDelete);
  auto rows = dal::AppDB().Run([](dal::Conn& c) { return c.Query("SELECT title, oper_name FROM sys_oper_log"); });
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 1u);
  // substr counts bytes: one for x and three for each 删, which makes 32767 characters.
  EXPECT_EQ(dal::ToText(rows->front().Get("title")), title.substr(0, 1 + 32766 * 3));
  EXPECT_EQ(dal::ToText(rows->front().Get("oper_name")), std::string(50, 'o'));
}

}  // namespace
}  // namespace cv::service::system
