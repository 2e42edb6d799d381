/*
 * Posts form data and uploads to the contract export and import routes, then checks the downloaded
 * workbook, the contract table and the operation log. Uploads go through Import, which wraps raw
 * bytes as a multipart body; ImportRows first turns cells into a workbook and hands its bytes
 * over. Both directions follow the fieldshow table, so a test that hides, renames or reorders a
 * field there changes the exported titles or the titles an import looks for. Import checks depend
 * on the contracts already stored, so the order of calls within a test matters.
 */
#include "app/api_fixture.h"
#include "app/controller/files/workbook_layout.h"
#include "app/controller/system/workbook_files.h"
#include "framework/http/test_requests.h"

namespace cv::controller::files {
namespace {

using nlohmann::json;
using Rows = std::vector<std::vector<std::string>>;

// The order counts: the template's red titles are compared with this list as a sequence, and the
// row tests address cells by position in it, such as 0 for the number, 3 for the amount and 7 for
// the entry date.
const std::vector<std::string> kRequired{"合同编号", "合同名称", "收付类型", "合同金额", "合同状态",
                                         "合同甲方", "合同乙方", "录入日期", "录入人"};

class ContractWorkbookTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }

  http::Response Export(const std::string& form) {
    return Call("POST", "/api/files/contract/export", form, {{"Content-Type", "application/x-www-form-urlencoded"}});
  }
  json Import(const std::string& bytes) {
    // The XyZ delimiter has to be the boundary that kMultipartType announces, or the body would
    // not split into parts. The file bytes are appended as a std::string, so zero bytes inside a
    // workbook are kept.
    std::string body =
        "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"c.xlsx\"\r\nContent-Type: "
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\r\n\r\n" +
        bytes + "\r\n--XyZ--\r\n";
    return CallJson("POST", "/api/files/contract/importData", body, {http::testing::kMultipartType});
  }
  json ImportRows(const Rows& rows) { return Import(testing::WriteWorkbook(dir_ / "upload.xlsx", rows)); }
  // Fits a row to the nine required titles: a shorter one is padded with empty cells, a longer one
  // is cut.
  static std::vector<std::string> Required(std::vector<std::string> cells) {
    cells.resize(kRequired.size());
    return cells;
  }
  // The title is matched whole, including the row count in it, so a result of 1 also confirms the
  // number of rows the import reported.
  static int64_t ImportLogs(const std::string& title) {
    return Number("SELECT count(*) FROM sys_oper_log WHERE title = ? AND business_type = 5", {title});
  }
  static json Fails(const std::string& msg) { return {{"code", 500}, {"msg", msg}}; }
  // A failed query gives "?". In SQL a single NULL operand makes a whole || chain NULL, hence the
  // coalesce around dates that may be unset in the queries below.
  static std::string Text(const std::string& sql) {
    auto v = dal::AppDB().Run([&](dal::Conn& c) { return c.Scalar(sql); });
    return v.ok() ? dal::ToText(*v) : "?";
  }
};

TEST_F(ContractWorkbookTest, ExportsTheShownLayoutColumnsWithTheirWidthsAndCells) {
  Exec("UPDATE fieldshow SET is_show = 0 WHERE t_name = 'contract' AND field_name IN ('htfl', 'remarks')");
  // Index 0 moves this custom field ahead of the contract number, which is why column 0 below is
  // its title and the number follows in column 1.
  Exec(
      "UPDATE fieldshow SET is_show = 1, index_id = 0, f_name = '自一' WHERE t_name = 'contract' AND field_name = "
      "'zdy1'");
  // HT-1 has all the special cells filled, HT-2 has a zero amount, no date and a false flag, and
  // HT-3 is there to be left out by the selection of ids 1 and 2.
  Exec(
      "INSERT INTO contract (htbh, htmc, htje, htqdrq, htsfgd, zdy1) VALUES ('HT-1', '甲', '1234.5', "
      "'2025-03-01 00:00:00+08:00', 1, 'z'), ('HT-2', '乙', 0, NULL, 0, ''), ('HT-3', '丙', '0.1', NULL, 0, '')");
  auto reply = Export("selections=1,2");
  // Searching from position 0 for a match at 0 is a prefix test; the rest of the file name is left
  // open.
  EXPECT_EQ(reply.HeaderValue("Content-Disposition").rfind("attachment; filename=\"contract_", 0), 0u);
  auto bytes = testing::DownloadBytes(reply);
  auto book = testing::WorkbookLayout(bytes, dir_ / "export.xlsx");
  ASSERT_TRUE(book.is_object()) << "openpyxl cannot open the download";
  auto titles = book["rows"][0];
  ASSERT_EQ(titles.size(), 30u);  // 31 shown rows of the layout, less two hidden, plus zdy1
  EXPECT_EQ(titles[0], "自一");
  EXPECT_EQ(titles[1], "合同编号");
  EXPECT_EQ(titles[2], "合同名称");
  EXPECT_EQ(titles[3], "收付类型");
  EXPECT_EQ(titles.back(), "修改日期");
  // widths by field: zdy1 15, htbh 20, htmc 25, ..., htzynr 40
  EXPECT_EQ(book["widths"][0], 15);
  EXPECT_EQ(book["widths"][1], 20);
  EXPECT_EQ(book["widths"][2], 25);
  // Finds a column by its title, so the checks don't depend on the layout's exact order. A title
  // that is not there gives 0, the custom field's column.
  auto at = [&](const std::string& title) {
    for (size_t i = 0; i < titles.size(); ++i)
      if (titles[i] == title) return i;
    return size_t(0);
  };
  EXPECT_EQ(book["widths"][at("合同主要内容")], 40);
  EXPECT_EQ(book["widths"][at("合同标的")], 30);
  EXPECT_EQ(book["widths"][at("合同金额")], 15);
  // Red marks required titles in the template; a data export has none.
  EXPECT_EQ(book["red"], json::array());
  ASSERT_EQ(book["rows"].size(), 3u);
  const auto& first = book["rows"][1];
  const auto& second = book["rows"][2];
  EXPECT_EQ(first[0], "z");
  EXPECT_EQ(first[1], "HT-1");
  EXPECT_EQ(first[at("合同金额")], "1234.5");  // an amount as its decimal text
  EXPECT_EQ(first[at("签订日期")], "2025-03-01");
  EXPECT_EQ(first[at("合同是否归档")], "是");
  EXPECT_EQ(second[at("合同金额")], nullptr);  // a zero amount, an unset date and false stay empty
  EXPECT_EQ(second[at("签订日期")], nullptr);
  EXPECT_EQ(second[at("合同是否归档")], nullptr);

  // "all" ignores the page; an empty selection exports the page
  auto all = testing::DownloadRows(Export("selections=all&pageNum=1&pageSize=1"), dir_ / "all.xlsx");
  // The title row plus all three contracts; a page size of 1 would have left two rows.
  EXPECT_EQ(all.size(), 4u);
  auto page = testing::DownloadRows(Export("pageNum=2&pageSize=2"), dir_ / "page.xlsx");
  // Page 2 at two per page holds just the third contract, under the title row.
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[1][1], "HT-3");
  auto none = testing::DownloadRows(Export("selections=all&htbh=nothing"), dir_ / "none.xlsx");
  // A filter that matches nothing still downloads a workbook, with the titles alone.
  EXPECT_EQ(none.size(), 1u);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);
}

TEST_F(ContractWorkbookTest, TheTemplateHasEveryColumnButTheModifiersTwoSamplesAndRedRequiredTitles) {
  // The number filter matches no contract, yet the samples still appear: a template does not come
  // from the stored contracts.
  auto reply = Export("isTemplate=true&htbh=nothing");
  auto book = testing::WorkbookLayout(testing::DownloadBytes(reply), dir_ / "template.xlsx");
  ASSERT_TRUE(book.is_object());
  auto titles = book["rows"][0];
  EXPECT_EQ(titles.size(), 35u);  // 37 layout rows, hidden ones included, less xgr and htxgrq
  for (const auto& t : titles) EXPECT_TRUE(t != "修改人" && t != "修改日期") << t;
  EXPECT_EQ(book["red"], json(kRequired));
  ASSERT_EQ(book["rows"].size(), 3u);
  EXPECT_EQ(book["rows"][1][0], "HT-0001");
  EXPECT_EQ(book["rows"][2][0], "HT-0002");
  EXPECT_EQ(book["rows"][1][24], "是");
  EXPECT_EQ(book["rows"][2][24], nullptr);

  // importing it unchanged adds the two samples, then refuses them as existing
  auto bytes = testing::DownloadBytes(Export("isTemplate=true"));
  EXPECT_EQ(Import(bytes), json::parse(R"({"code":200,"msg":"导入成功，共 2 条数据"})"));
  EXPECT_EQ(Text("SELECT htje || '|' || htsfgd || '|' || substr(end_date, 1, 10) || '|' || htfl FROM contract "
                 "WHERE htbh = 'HT-0001'"),
            "100000|1|2025-12-31|采购合同");
  EXPECT_EQ(ImportLogs("批量导入合同资料，共 2 条"), 1);
  // Row numbers are those of the sheet, where the titles are row 1, so the first sample is row 2.
  // With no row added, the message has no closing part about the remaining rows.
  EXPECT_EQ(Import(bytes),
            Fails("导入失败，共 2 条数据错误：<br/>1、第 2 行的合同编号 HT-0001 已存在！<br/>2、第 3 行的合同编号 "
                  "HT-0002 已存在！"));
}

TEST_F(ContractWorkbookTest, EachRowCheckInItsOrderWithItsMessage) {
  // A row that passes each check, in the order of kRequired; its negative amount is deliberate, as
  // signs are accepted.
  std::vector<std::string> ok{"HT-9", "名", "收款", "-5", "履行中", "甲", "乙", "2025-01-05", "人"};
  // Copies the good row and replaces one cell, so a case fails for that cell alone.
  auto with = [&](size_t i, std::string v) {
    auto row = ok;
    row[i] = std::move(v);
    return row;
  };
  // Takes id 1 in the empty table, so "id > 1" further down picks out the imported rows.
  Exec("INSERT INTO contract (htbh) VALUES ('HT-OLD')");
  Rows rows{kRequired};
  // A tenth, optional column. Most cases have nine cells and leave it blank, which is stored as 0.
  rows[0].push_back("合同是否归档");
  std::vector<std::string> expected;
  // All cases go up as one sheet and are judged from top to bottom. HT-9 is free until the row
  // with "收款 " passes, so the next row with the same number is refused as taken.
  struct Case {
    std::vector<std::string> row;
    std::string message;  // "" passes
  } cases[] = {
      {with(0, ""), "合同编号为空！"},
      {with(1, " "), "合同名称为空！"},
      {with(2, ""), "收付类型为空！"},
      {with(2, "收入"), "收付类型只能为“收款”或“付款”！"},
      {with(3, ""), "合同金额为空！"},
      {with(3, "1,000"), "合同金额必须为数字！"},
      {with(4, ""), "合同状态为空！"},
      {with(5, ""), "合同甲方为空！"},
      {with(6, ""), "合同乙方为空！"},
      {with(7, ""), "录入日期为空！"},
      {with(7, "2025-1-5"), "录入日期格式错误，必须为 yyyy-mm-dd 格式！"},
      {with(8, ""), "录入人为空！"},
      {with(0, "HT-OLD"), "合同编号 HT-OLD 已存在！"},
      {[&] {
         auto r = with(0, "HT-T");
         r.push_back("true");
         return r;
       }(),
       "合同是否归档只能为“是”或“否”！"},
      {with(2, "收款 "), ""},
      {with(0, "HT-9"), "合同编号 HT-9 已存在！"},  // the row before added it
      {[&] {
         auto r = with(0, "HT-F");
         r.push_back("否");
         return r;
       }(),
       ""},
  };
  for (const auto& c : cases) {
    rows.push_back(c.row);
    // The row is already in the sheet here, so the size is its sheet row: the first case gives 2,
    // and the repeated HT-9, the sixteenth case, gives 17.
    if (!c.message.empty()) expected.push_back("第 " + std::to_string(rows.size()) + " 行的" + c.message);
  }
  auto reply = ImportRows(rows);
  std::string joined;
  // Errors have their own count from 1, apart from the sheet row: the repeated HT-9 is error 15 on
  // row 17.
  for (size_t k = 0; k < expected.size(); ++k) joined += "<br/>" + std::to_string(k + 1) + "、" + expected[k];
  EXPECT_EQ(reply, Fails("导入失败，共 " + std::to_string(expected.size()) + " 条数据错误：" + joined +
                         "<br/>其余 2 条数据已导入"));
  // the rows that passed stay, and the log says how many were added
  EXPECT_EQ(
      Text("SELECT group_concat(htbh || ':' || htje || ':' || sfklx || ':' || htsfgd) FROM contract WHERE id > 1"),
      "HT-9:-5:收款:0,HT-F:-5:收款:0");
  EXPECT_EQ(ImportLogs("批量导入合同资料，共 2 条"), 1);
  // The sheet had no signing date column, so that field stays NULL in the new contract.
  EXPECT_EQ(Text("SELECT substr(htlrrq, 1, 10) || '|' || coalesce(htqdrq, 'unset') FROM contract WHERE htbh = 'HT-9'"),
            "2025-01-05|unset");

  // every row refused: nothing logged
  EXPECT_EQ(ImportRows({kRequired, with(0, "")})["code"], 500);
  // Still the one log row of the import before.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log WHERE business_type = 5"), 1);
}

TEST_F(ContractWorkbookTest, FilesHeadersAndBlankRows) {
  EXPECT_EQ(Import(""), Fails("上传的文件内容为空！请确认选择的是有效的 Excel(xlsx) 文件。"));
  // Content that does not begin like a zip archive is refused for its format, while the next one
  // begins with PK, gets as far as the reader and fails there with another message.
  EXPECT_EQ(Import("\xD0\xCF\x11\xE0 old xls")["msg"].get<std::string>().rfind("文件格式不正确：仅支持 .xlsx", 0), 0u);
  EXPECT_EQ(Import("PK broken")["msg"].get<std::string>().rfind("读取Excel文件失败: ", 0), 0u);
  // A sheet without rows, one with titles alone and one with titles above blank rows are three
  // different outcomes; the last counts as a success.
  EXPECT_EQ(ImportRows({}), Fails("Excel文件为空！"));
  EXPECT_EQ(ImportRows({kRequired}), Fails("Excel文件只有表头，没有数据！"));
  EXPECT_EQ(ImportRows({{"编号", "合同名称"}, {"HT-1", "x"}}), Fails("Excel表头中未找到“合同编号”这一列！"));
  // header and blank rows only: a success with 0, logged
  EXPECT_EQ(ImportRows({kRequired, {" ", ""}, {}, {"", "\t"}}),
            json::parse(R"({"code":200,"msg":"导入成功，共 0 条数据"})"));
  EXPECT_EQ(ImportLogs("批量导入合同资料，共 0 条"), 1);
  // the titles are the user's own: a renamed number column is found by its new title only
  Exec("UPDATE fieldshow SET f_name = '编号' WHERE t_name = 'contract' AND field_name = 'htbh'");
  auto renamed = kRequired;
  // The spaces around the title show that titles are trimmed before they are matched.
  renamed[0] = " 编号 ";
  EXPECT_EQ(ImportRows({renamed, Required({"HT-R", "名", "付款", "1", "s", "a", "b", "2025-01-01", "人"})})["code"],
            200);
  EXPECT_EQ(ImportRows({kRequired, Required({"HT-Q", "名", "付款", "1", "s", "a", "b", "2025-01-01", "人"})}),
            Fails("Excel表头中未找到“合同编号”这一列！"));
  EXPECT_EQ(Number("SELECT count(*) FROM contract WHERE htbh = 'HT-R'"), 1);
}

TEST_F(ContractWorkbookTest, AWorkbookSavedByLibreOfficeReadsAsItIsShown) {
  std::ifstream in(std::string(CV_SOURCE_DIR) + "/tests/app/controller/files/fixtures/contract_import.xlsx",
                   std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A fixture that cannot be opened would read as empty and then fail with the empty file message,
  // so the test stops here instead.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(Import(bytes),
            Fails("导入失败，共 2 条数据错误：<br/>1、第 4 行的合同金额必须为数字！<br/>2、第 5 行的录入日期格式错误，"
                  "必须为 yyyy-mm-dd 格式！<br/>其余 4 条数据已导入"));
  EXPECT_EQ(Text("SELECT group_concat(htbh || '|' || htje || '|' || substr(htlrrq, 1, 10) || '|' || "
                 "coalesce(substr(htqdrq, 1, 10), '-') || '|' || htsfgd, ' ') FROM contract"),
            "LO-1|100000|2025-01-05|2025-03-01|1 LO-2|1234.5|2025-01-06|-|0 LO-5|-5|2025-12-31|-|0 "
            "LO-6|12.34|2025-02-28|-|0");
}

TEST_F(ContractWorkbookTest, AnExportImportsAgain) {
  // All nine required fields are filled, or the import would refuse the row. The other compared
  // columns have values too, since a NULL would blank the whole compared text.
  Exec(
      "INSERT INTO contract (htbh, htmc, sfklx, htje, htzt, htjf, htyf, htlrrq, lrr, end_date, htsfgd, remarks, zdy1) "
      "VALUES ('HT-1', '甲', '付款', '1234.56', '履行中', 'A', 'B', '2025-01-02 00:00:00+08:00', '人', "
      "'2026-05-06 00:00:00+08:00', 1, '备注', 'z1')");
  // An export leaves out hidden fields, so a hidden column's value would be lost on the way back.
  Exec("UPDATE fieldshow SET is_show = 1 WHERE t_name = 'contract'");
  auto bytes = testing::DownloadBytes(Export("selections=all"));
  std::string before = Text(
      "SELECT htbh || htmc || sfklx || htje || htzt || htjf || htyf || htlrrq || lrr || end_date || "
      "htsfgd || remarks || zdy1 FROM contract");
  // With the contract still there, the import would refuse its number as existing.
  Exec("DELETE FROM contract");
  EXPECT_EQ(Import(bytes)["code"], 200);
  EXPECT_EQ(Text("SELECT htbh || htmc || sfklx || htje || htzt || htjf || htyf || htlrrq || lrr || end_date || htsfgd "
                 "|| remarks || zdy1 FROM contract"),
            before);
}

}  // namespace
}  // namespace cv::controller::files
