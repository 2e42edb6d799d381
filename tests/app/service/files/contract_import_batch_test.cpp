// The contract import writes its rows in batches: what a failing write, a lost transaction
// and a failed commit leave behind, inside one batch and across their boundaries.
#include <gtest/gtest.h>

#include "app/controller/system/workbook_files.h"
#include "app/service/files/contract_workbook.h"
#include "app/service/files/field_show_service.h"
#include "framework/dal/database.h"
#include "support/temp_dir.h"

namespace cv::service::files {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class ContractImportBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(db_.Open(dir_.CopySeedDb()).ok());
    auto layout = FieldShowService(db_).GetFieldShowList("contract");
    ASSERT_TRUE(layout.ok());
    layout_ = *layout;
  }

  void Exec(const std::string& sql) {
    auto r = db_.Run([&](dal::Conn& c) { return c.Exec(sql); });
    ASSERT_TRUE(r.ok()) << r.error();
  }
  std::string Text(const std::string& sql) {
    auto v = db_.Run([&](dal::Conn& c) { return c.Scalar(sql); });
    return v.ok() ? dal::ToText(*v) : "?";
  }
  // The sheet: the required titles, then one valid contract per number ("" for a blank row).
  ContractImportResult Import(const std::vector<std::string>& numbers) {
    Rows rows{
        {"合同编号", "合同名称", "收付类型", "合同金额", "合同状态", "合同甲方", "合同乙方", "录入日期", "录入人"}};
    for (const auto& n : numbers)
      rows.push_back(n.empty()
                         ? std::vector<std::string>{}
                         : std::vector<std::string>{n, "名", "收款", "1", "履行中", "甲", "乙", "2025-01-05", "人"});
    auto result = ImportContracts(db_, layout_, testing::WriteWorkbook(dir_ / "batch.xlsx", rows));
    EXPECT_TRUE(result.ok()) << result.error();
    return result.ok() ? *result : ContractImportResult{};
  }
  // Failing writes of the contracts with these numbers, which the register's schema cannot
  // produce: an insert undone by a trigger, one that rolls back the whole transaction (as a
  // full disk may), and a deferred key that fails only at the commit.
  void FailWritesOf(const std::string& abort, const std::string& rollback, const std::string& atCommit) {
    Exec("CREATE TRIGGER refuse_abort AFTER INSERT ON contract WHEN NEW.htbh = '" + abort +
         "' BEGIN SELECT RAISE(ABORT, '写入被拒绝'); END");
    Exec("CREATE TRIGGER refuse_rollback AFTER INSERT ON contract WHEN NEW.htbh = '" + rollback +
         "' BEGIN SELECT RAISE(ROLLBACK, '事务被回滚'); END");
    Exec("PRAGMA foreign_keys = ON");
    Exec("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
    Exec("CREATE TABLE child (parent_id INTEGER REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED)");
    Exec("CREATE TRIGGER refuse_commit AFTER INSERT ON contract WHEN NEW.htbh = '" + atCommit +
         "' BEGIN INSERT INTO child VALUES (404); END");
  }

  testing::TempDir dir_;
  dal::Database db_;
  std::vector<dto::files::FieldShowStruct> layout_;
};

TEST_F(ContractImportBatchTest, AFailingWriteIsUndoneAloneAndRepeatedNumbersAreRefused) {
  FailWritesOf("BAD", "LOST", "FK");
  // BAD ends the first transaction after A; the second sees A committed and B written in it
  auto result = Import({"A", "BAD", "B", "A", "", "C", "B"});
  EXPECT_EQ(result.Inserted, 3);
  EXPECT_EQ(result.Messages, (std::vector<std::string>{"第 3 行导入失败：写入被拒绝", "第 5 行的合同编号 A 已存在！",
                                                       "第 8 行的合同编号 B 已存在！"}));
  EXPECT_EQ(Text("SELECT group_concat(htbh, ',') FROM contract"), "A,B,C");

  // a lost transaction or a failed commit keeps none of the rows it wrote, and says so
  Exec("DELETE FROM contract");
  result = Import({"D", "E", "LOST", "F"});
  EXPECT_EQ(result.Inserted, 1);
  EXPECT_EQ(result.Messages, (std::vector<std::string>{"第 2 行导入失败：cannot commit - no transaction is active",
                                                       "第 3 行导入失败：cannot commit - no transaction is active",
                                                       "第 4 行导入失败：事务被回滚"}));
  result = Import({"G", "FK", "H"});
  EXPECT_EQ(result.Inserted, 0);
  EXPECT_EQ(result.Messages, (std::vector<std::string>{"第 2 行导入失败：FOREIGN KEY constraint failed",
                                                       "第 3 行导入失败：FOREIGN KEY constraint failed",
                                                       "第 4 行导入失败：FOREIGN KEY constraint failed"}));
  EXPECT_EQ(Text("SELECT group_concat(htbh, ',') FROM contract"), "F");

  // no transaction at all: each row fails on its own
  ASSERT_TRUE(db_.Close().ok());
  result = Import({"I", "", "J"});
  EXPECT_EQ(result.Inserted, 0);
  EXPECT_EQ(result.Messages,
            (std::vector<std::string>{"第 2 行导入失败：数据库未打开", "第 4 行导入失败：数据库未打开"}));
}

TEST_F(ContractImportBatchTest, BatchesStandOnTheirOwnAcrossTheirBoundaries) {
  const size_t batch = kContractImportBatch;
  std::vector<std::string> numbers;
  for (size_t k = 1; k <= 2 * batch + 3; ++k) numbers.push_back("N-" + std::to_string(k));
  numbers[batch] = numbers[batch - 1];           // the first row of the second batch repeats the last of the first
  FailWritesOf("", numbers[2 * batch - 1], "");  // the second batch's last row loses its transaction
  numbers[2 * batch + 1] = "";                   // a blank row in the third

  std::string cacheBefore = Text("PRAGMA cache_size");
  auto result = Import(numbers);
  EXPECT_EQ(Text("PRAGMA cache_size"), cacheBefore);  // the import's larger cache is its own
  // sheet row = data row + 1: the first batch holds sheet rows 2 .. batch + 1
  auto row = [](size_t sheetRow) { return "第 " + std::to_string(sheetRow) + " 行"; };
  ASSERT_EQ(result.Messages.size(), batch);
  EXPECT_EQ(result.Messages.front(), row(batch + 2) + "的合同编号 N-" + std::to_string(batch) + " 已存在！");
  for (size_t k = 1; k + 1 < batch; ++k)
    EXPECT_EQ(result.Messages[k], row(batch + 2 + k) + "导入失败：cannot commit - no transaction is active");
  EXPECT_EQ(result.Messages.back(), row(2 * batch + 1) + "导入失败：事务被回滚");
  // the first batch and what follows the lost one stay, in sheet order
  EXPECT_EQ(result.Inserted, int64_t(batch + 2));
  EXPECT_EQ(Text("SELECT count(*) FROM contract"), std::to_string(batch + 2));
  EXPECT_EQ(
      Text("SELECT group_concat(htbh, ',') FROM (SELECT htbh FROM contract ORDER BY id DESC LIMIT 3)"),
      "N-" + std::to_string(2 * batch + 3) + ",N-" + std::to_string(2 * batch + 1) + ",N-" + std::to_string(batch));
}

}  // namespace
}  // namespace cv::service::files
