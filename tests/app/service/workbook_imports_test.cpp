// The partner, contract and name-list imports read their sheet a row at a time: a sheet
// whose texts, held whole, would pass the reader's cap imports all the same, and what an
// import keeps from row to row has a cap of its own, named when it is met.
#include "app/api_fixture.h"
#include "app/service/baseset/name_import.h"
#include "app/service/files/contract_workbook.h"
#include "app/service/files/field_show_service.h"
#include "app/service/files/partner_management_service.h"
#include "app/service/files/partner_workbook.h"
#include "app/service/workbook_rows.h"
#include "common/excel/read_limits.h"
#include "common/excel/workbook_files.h"

namespace cv::service {
namespace {

std::string Inline(const std::string& text) { return "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>"; }
constexpr const char* kShared0 = "<c t=\"s\"><v>0</v></c>";

// A sheet of the header and `rows` rows made by `row(i)`, with one shared string.
std::string Sheet(const std::vector<std::string>& titles, size_t rows, const std::function<std::string(size_t)>& row,
                  const std::string& shared) {
  std::string data = "<row r=\"1\">";
  for (const auto& title : titles) data += Inline(title);
  data += "</row>";
  for (size_t i = 0; i < rows; ++i) data += "<row>" + row(i) + "</row>";
  return excel::testing::ZipOf(excel::testing::WorkbookParts(data, "<si><t>" + shared + "</t></si>"));
}

class WorkbookImportsTest : public testing::ApiTest {
 protected:
  // Rows enough that their texts held whole pass the reader's cap, each naming `note`.
  static size_t RowsPastTheHold(const std::string& note) {
    return excel::ReadLimits{}.max_held_bytes / note.size() + 100;
  }
};

TEST_F(WorkbookImportsTest, ASheetLargerThanTheReadersHoldImportsRowByRow) {
  const std::string note(200 * 1024, 'n');  // in a column no import stores
  const size_t rows = RowsPastTheHold(note);
  auto partners = Sheet(
      {"单位编号", "单位名称", "其他"}, rows,
      [](size_t i) { return Inline("P" + std::to_string(i)) + Inline("单位") + kShared0; }, note);
  EXPECT_EQ(files::ImportPartners(files::NewPartnerManagementService(), partners).value(), int64_t(rows));

  auto layout = files::NewFieldShowService().GetFieldShowList("contract");
  ASSERT_TRUE(layout.ok());
  auto contracts = Sheet(
      {"合同编号", "合同名称", "收付类型", "合同金额", "合同状态", "合同甲方", "合同乙方", "录入日期", "录入人",
       "其他"},
      rows,
      [](size_t i) {
        std::string cells = Inline("HT-" + std::to_string(i));
        for (const char* v : {"名", "收款", "10", "履行中", "甲", "乙", "2025-01-02", "管理员"}) cells += Inline(v);
        return cells + kShared0;
      },
      note);
  auto imported = files::ImportContracts(dal::AppDB(), *layout, contracts);
  ASSERT_TRUE(imported.ok()) << imported.error();
  EXPECT_EQ(imported->Inserted, int64_t(rows));
  EXPECT_TRUE(imported->Messages.empty());
}

// One long text in every row would make the row messages or the numbers kept to find
// repeats grow with the rows.
TEST_F(WorkbookImportsTest, WhatAnImportKeepsAcrossRowsHasACap) {
  const std::string number(1 << 20, '7');
  const size_t rows = KeptTexts::kCap / number.size() + 10;
  const std::string met = "导入时保存的错误信息和查重数据超过 64 MB 的上限";
  auto partners = Sheet(
      {"单位编号", "单位名称"}, rows, [](size_t) { return std::string(kShared0) + Inline("单位"); }, number);
  EXPECT_EQ(files::ImportPartners(files::NewPartnerManagementService(), partners).error(), met);
  EXPECT_EQ(Number("SELECT count(*) FROM partner_management"), 0);

  auto names = Sheet(
      {"合同状态"}, rows, [](size_t) { return std::string(kShared0); }, number);
  EXPECT_EQ(baseset::ReadNameColumn(names, "合同状态").error(), met);
}

TEST_F(WorkbookImportsTest, AReadThatMeetsACapSaysWhichCap) {
  std::string data = "<row r=\"1\">" + Inline("合同状态") + "</row><row r=\"2\">" + Inline("甲") +
                     "</row><row r=\"1000001\">" + Inline("乙") + "</row>";
  std::string bytes = excel::testing::ZipOf(excel::testing::WorkbookParts(data));
  EXPECT_EQ(baseset::ReadNameColumn(bytes, "合同状态").error(), "读取Excel数据失败: 工作表超过 1000000 行的上限");
}

}  // namespace
}  // namespace cv::service
