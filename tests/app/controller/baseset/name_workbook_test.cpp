// The workbooks of the name and people lists: the export read back by openpyxl, the
// import in its checking order, all rows or none.
#include <xlsxwriter.h>

#include <cstdio>

#include "app/api_fixture.h"
#include "app/controller/system/workbook_files.h"
#include "framework/http/test_requests.h"

namespace cv::controller::baseset {
namespace {

using nlohmann::json;
using Rows = std::vector<std::vector<std::string>>;

// noun is both the expected header of the name column and the word used in messages and log
// titles. exportPrefix starts the download's file name, and width is the width asked for its first
// column.
struct List {
  std::string prefix, add, key, table, noun, exportPrefix;
  double width;
  bool people;
};

const std::vector<List> kLists{
    {"/api/baseset/status", "/addStatus", "status", "status_set", "合同状态", "status", 20, false},
    {"/api/baseset/form", "/addForm", "form", "form_set", "合同形式", "form", 20, false},
    {"/api/baseset/performance", "/addPerformance", "performance", "performance_set", "执行方式", "performance", 20,
     false},
    {"/api/baseset/currencytype", "/addCurrencyType", "currencytype", "currencytype_set", "货币类型", "currencytype",
     20, false},
    {"/api/baseset/payment", "/addPayment", "payment", "payment_set", "结算方式", "payment", 30, false},
    {"/api/baseset/liableParty", "/addLiableParty", "liableParty", "liable_party_set", "责任人", "liableParty", 20,
     true},
    {"/api/baseset/salesperson", "/addSalesperson", "salesperson", "salesperson_set", "业务员", "salesperson", 20,
     true},
};

// Prints the custom column widths of the first sheet as JSON, {"A": 20.7, ...}.
constexpr const char* kWidthsScript = R"PY(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
widths = {}
for d in ws.column_dimensions.values():
    if d.customWidth:
        for i in range(d.min, d.max + 1):
            widths[openpyxl.utils.get_column_letter(i)] = d.width
print(json.dumps(widths))
)PY";

class NameWorkbookTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }
  void Add(const List& l, const std::string& name) {
    EXPECT_EQ(CallJson("POST", l.prefix + l.add, json{{l.key, name}}.dump())["code"], 200);
  }
  // The export takes its filter and paging as form fields in a POST body, with the same names the
  // list route takes in its query.
  http::Response Export(const List& l, const std::string& form) {
    return Call("POST", l.prefix + "/export", form, {{"Content-Type", "application/x-www-form-urlencoded"}});
  }
  // Saves the workbook and lets the openpyxl script report its column widths. The script's error
  // output is joined to its normal output, so a Python failure shows up in the message of the exit
  // code check.
  json Widths(const std::string& bytes) {
    std::string book = dir_.Write("widths.xlsx", bytes);
    std::string script = dir_.Write("widths.py", kWidthsScript);
    FILE* p = popen(("/usr/bin/python3 " + script + " " + book + " 2>&1").c_str(), "r");
    std::string out;
    char buf[1024];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << out;
    return json::parse(out, nullptr, false);
  }
  // Builds the multipart body by hand. The boundary XyZ has to agree with the one in
  // kMultipartType, or the server finds no part; part can be changed to send the upload under a
  // wrong field name.
  json Import(const List& l, const std::string& bytes, const std::string& part = "file") {
    std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"" + part +
                       "\"; filename=\"list.xlsx\"\r\nContent-Type: application/octet-stream\r\n\r\n" + bytes +
                       "\r\n--XyZ--\r\n";
    return CallJson("POST", l.prefix + "/importData", body, {http::testing::kMultipartType});
  }
  json ImportRows(const List& l, const Rows& rows) { return Import(l, testing::WriteWorkbook(dir_ / "up.xlsx", rows)); }
  static json Fails(const std::string& msg) { return {{"code", 500}, {"msg", msg}}; }
  static int64_t Logs(const std::string& title, int64_t type) {
    return Number("SELECT count(*) FROM sys_oper_log WHERE title = ? AND business_type = ?", {title, type});
  }
};

TEST_F(NameWorkbookTest, ExportsTheNameColumnAndForPeopleTheInitials) {
  for (const auto& l : kLists) {
    SCOPED_TRACE(l.prefix);
    auto empty = Export(l, "selections=all");
    EXPECT_EQ(testing::DownloadRows(empty, dir_ / "empty.xlsx").size(), 1u);  // the header row alone
    for (std::string name : {"甲一", "乙二", "丙三"}) Add(l, name);

    // The page size of 1 must not cut an export of everything: all three names are expected below
    // the header. The list route differs here, since it still pages with selections=all.
    auto all = Export(l, "selections=all&pageSize=1");
    EXPECT_EQ(all.status, 200);
    std::string disposition;
    for (const auto& [name, value] : all.headers)
      if (name == "Content-Disposition") disposition = value;
    EXPECT_TRUE(disposition.starts_with("attachment; filename=\"" + l.exportPrefix + "_")) << disposition;
    std::string bytes = all.body;
    auto rows = testing::DownloadRows(all, dir_ / "all.xlsx");
    ASSERT_GE(rows.size(), 4u);
    using Cells = std::vector<std::string>;
    Cells header{l.noun}, last{"丙三"};
    if (l.people) {
      header.push_back("拼音简码");
      last.push_back("BS");
    }
    EXPECT_EQ(rows[0], header);
    EXPECT_EQ(rows.back(), last);
    auto widths = Widths(bytes);
    // The file stores a slightly larger width than the one set, such as 20.7 for 20, so the test
    // accepts anything from the set width up to less than one more.
    EXPECT_GE(widths.value("A", 0.0), l.width);
    EXPECT_LT(widths.value("A", 0.0), l.width + 1);
    if (l.people) {
      EXPECT_GE(widths.value("B", 0.0), 15);
      EXPECT_LT(widths.value("B", 0.0), 16);
    }
    // Only 甲一 contains 一. Page 2 of one match at one per page lies past the end and leaves the
    // header alone; page 1 below gives the header and that row.
    auto page = Export(l, "pageNum=2&pageSize=1&" + l.key + "=%E4%B8%80");  // 一: the page of the matches
    EXPECT_EQ(testing::DownloadRows(page, dir_ / "page.xlsx").size(), 1u);
    auto first = Export(l, "pageNum=1&pageSize=1&" + l.key + "=%E4%B8%80");
    auto firstRows = testing::DownloadRows(first, dir_ / "first.xlsx");
    ASSERT_EQ(firstRows.size(), 2u);
    EXPECT_EQ(firstRows[1][0], "甲一");
  }
}

TEST_F(NameWorkbookTest, ImportChecksTheUploadAndTheHeaderFirst) {
  const auto& l = kLists[0];
  EXPECT_EQ(Import(l, ""), Fails("上传的文件内容为空！请确认选择的是有效的 Excel(xlsx) 文件。"));
  const std::string format =
      "文件格式不正确：仅支持 .xlsx（Excel 2007 及以上）格式。若选择的是 .xls 老格式文件，请先用 Excel 另存为 .xlsx "
      "后再导入。";
  // The format check wants a body that begins with PK, as zip-based xlsx files do. A single "P" is
  // too short for it and the second body starts with other bytes.
  EXPECT_EQ(Import(l, "P"), Fails(format));
  EXPECT_EQ(Import(l, "\xD0\xCF\x11\xE0 legacy"), Fails(format));
  // This one passes the format check and fails only when it is opened as a workbook, so the
  // message is a different one. Just its fixed beginning is compared, since the rest comes from
  // the reader.
  EXPECT_EQ(Import(l, "PK broken")["msg"].get<std::string>().rfind("读取Excel文件失败: ", 0), 0u);
  EXPECT_EQ(Import(l, "x", "other")["code"], 500);  // no part "file"
  // A sheet without rows and a header cell of spaces both count as an empty header.
  EXPECT_EQ(ImportRows(l, {}), Fails("读取的Excel表头为空！请检查。"));
  EXPECT_EQ(ImportRows(l, {{" "}}), Fails("读取的Excel表头为空！请检查。"));
  // The header itself is compared exactly: a trailing space is enough to refuse it.
  EXPECT_EQ(ImportRows(l, {{"合同状态 "}, {"甲"}}),
            Fails("Excel表头不正确，期望第一列的表头名称为 合同状态，而实际为 合同状态 ，请修改成期望的名称。"));
  EXPECT_EQ(ImportRows(kLists[5], {{"业务员"}, {"甲"}}),
            Fails("Excel表头不正确，期望第一列的表头名称为 责任人，而实际为 业务员，请修改成期望的名称。"));
  // A correct header with no rows below is reported separately, after the header has been checked.
  EXPECT_EQ(ImportRows(l, {{"合同状态"}}), Fails("导入的Excel数据不能为空！请检查。"));
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);
}

TEST_F(NameWorkbookTest, EveryRowErrorIsReportedAndNothingIsWritten) {
  for (const auto& l : kLists) {
    SCOPED_TRACE(l.prefix);
    Add(l, "已有");
    // Line 4 is a blank row between data rows; line 6 repeats line 2 exactly.
    auto reply = ImportRows(l, {{l.noun}, {" 甲 "}, {"已有"}, {}, {"  "}, {" 甲 "}, {"乙"}, {"甲"}});
    const std::string n = l.noun;
    EXPECT_EQ(reply, Fails("导入失败，共 4 条数据错误，错误如下：<br/>1、错误：第 3 行的" + n +
                           " 已有 已存在<br/>2、错误：第 4 行的 " + n + " 列数据为空！<br/>3、错误：第 5 行的 " + n +
                           " 列数据为空！<br/>4、错误：第 6 行的" + n + "  甲  与第 2 行重复"));
    // The one row is 已有, added before the import.
    EXPECT_EQ(Number("SELECT count(*) FROM " + l.table), 1);
  }
}

// A workbook whose rows after the data keep only their formatting, as a spreadsheet
// program leaves them after a row's contents were cleared.
std::string FormattedTail(const std::string& path, const std::string& header, const std::vector<std::string>& names) {
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* fill = workbook_add_format(book);
  format_set_bg_color(fill, 0xFFFF00);
  worksheet_write_string(sheet, 0, 0, header.c_str(), nullptr);
  // Rows count from 0 here, with the header in row 0. Two names fill rows 1 and 2, so the
  // formatted tail covers rows 3 to 5.
  lxw_row_t row = 1;
  for (const auto& name : names) worksheet_write_string(sheet, row++, 0, name.c_str(), nullptr);
  // These rows exist in the file but hold no text. The import has to stop before them; taken as
  // data, they would be reported as empty names.
  for (lxw_row_t tail = row; tail < row + 3; ++tail) {
    worksheet_write_blank(sheet, tail, 0, fill);
    worksheet_set_row(sheet, tail, 30, fill);
  }
  // Closing is what writes the file, so it must come before the bytes are read back, and book and
  // sheet may not be used afterwards.
  EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(NameWorkbookTest, ImportsEveryNameAsItStandsInOneStep) {
  for (const auto& l : kLists) {
    SCOPED_TRACE(l.prefix);
    auto reply = Import(l, FormattedTail(dir_ / "tail.xlsx", l.noun, {" 王五 ", "李Ming 2"}));
    // The count of 2 shows that the three formatted rows were not taken as data.
    EXPECT_EQ(reply, (json{{"code", 200}, {"msg", "导入成功，共 2 条数据"}}));
    auto names = dal::AppDB().Run([&](dal::Conn& c) { return c.Query("SELECT * FROM " + l.table + " ORDER BY id"); });
    ASSERT_TRUE(names.ok());
    ASSERT_EQ(names->size(), 2u);
    // Column 1 is the name, after the id. It is read by position because List holds the JSON key,
    // which is not the column name in every table.
    EXPECT_EQ(dal::ToText((*names)[0].values[1]), " 王五 ");  // checked trimmed, stored untrimmed
    if (l.people) {
      EXPECT_EQ(dal::ToText((*names)[1].Get("pyjm")), "LMING2");
    }
    // The whole import leaves one log entry of type 5 with the number of rows, not one entry per
    // name.
    EXPECT_EQ(Logs("批量导入" + l.noun + "，共 2 条", 5), 1);
  }
}

TEST_F(NameWorkbookTest, AFailedInsertLeavesNoRowOfTheWorkbook) {
  Exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON form_set WHEN NEW.form = '乙' BEGIN SELECT RAISE(ABORT, 'no room'); END");
  // 甲 is inserted before the trigger refuses 乙, so the empty table afterwards shows that the rows
  // share one transaction and the first was rolled back.
  EXPECT_EQ(ImportRows(kLists[1], {{"合同形式"}, {"甲"}, {"乙"}, {"丙"}}), Fails("导入失败：no room"));
  EXPECT_EQ(Number("SELECT count(*) FROM form_set"), 0);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);
}

}  // namespace
}  // namespace cv::controller::baseset
