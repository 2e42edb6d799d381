// A contract import killed mid-file keeps every row it had committed: each batch of rows is
// its own transaction, and a commit is in the write-ahead log before the import moves on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/controller/system/workbook_files.h"
#include "app/service/files/contract_workbook.h"
#include "app/service/files/field_show_service.h"
#include "framework/dal/database.h"
#include "support/temp_dir.h"

namespace cv::service::files {
namespace {

int64_t Contracts(const std::string& path) {
  dal::Database db;
  if (!db.Open(path).ok()) return -1;
  auto n = db.Run([](dal::Conn& c) { return c.Scalar("SELECT count(*) FROM contract"); });
  return n.ok() ? std::get<int64_t>(*n) : -1;
}

TEST(ContractImportCrashTest, AKilledImportKeepsEveryCommittedRow) {
  testing::TempDir dir;
  std::string path = dir.CopySeedDb();
  std::vector<std::vector<std::string>> rows{
      {"合同编号", "合同名称", "收付类型", "合同金额", "合同状态", "合同甲方", "合同乙方", "录入日期", "录入人"}};
  for (int i = 0; i < 200000; ++i)
    rows.push_back({"HT-" + std::to_string(i), "名", "收款", "1", "履行中", "甲", "乙", "2025-01-05", "人"});
  std::string bytes = testing::WriteWorkbook(dir / "big.xlsx", rows);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dal::Database db;
    if (!db.Open(path).ok()) _exit(2);
    auto layout = FieldShowService(db).GetFieldShowList("contract");
    if (!layout.ok()) _exit(3);
    (void)ImportContracts(db, *layout, bytes);
    _exit(0);
  }
  // wait until the import is well under way, then kill it between two batches or inside one
  int64_t seen = 0;
  for (int tries = 0; tries < 6000 && seen < 2000; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    seen = std::max(seen, Contracts(path));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the import ended before it was killed";
  ASSERT_GE(seen, 2000);
  int64_t kept = Contracts(path);
  EXPECT_GE(kept, seen);
  EXPECT_LT(kept, 200000);
  // the kept rows are whole and numbered from the start, one per number
  dal::Database db;
  ASSERT_TRUE(db.Open(path).ok());
  auto check = db.Run([](dal::Conn& c) {
    return c.Scalar(
        "SELECT count(DISTINCT htbh) = count(*) AND min(htje) = 1 AND count(htlrrq) = count(*) FROM contract");
  });
  ASSERT_TRUE(check.ok());
  EXPECT_EQ(std::get<int64_t>(*check), 1);
}

}  // namespace
}  // namespace cv::service::files
