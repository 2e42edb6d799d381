/*
 * Tests the workbook reader end to end: bytes go into an open call, rows, single cells or an error
 * message come out, and those are compared with what a spreadsheet program would display. The
 * inputs are saved fixtures, files written on the spot by libxlsxwriter, and zips assembled by
 * hand from XML strings, some of them damaged or built to exceed a cap. An open workbook occupies
 * one of two read slots until it is destroyed, so the tests keep workbooks in narrow scopes or
 * temporaries. The last tests check that slot gate itself, first alone and then through workbooks
 * opened on two threads.
 */
#include "common/excel/workbook_reader.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <thread>

#include "common/excel/cell_styles.h"
#include "common/excel/read_gate.h"
#include "common/excel/reader_messages.h"
#include "common/excel/uploaded_workbook.h"
#include "common/excel/workbook_files.h"
#include "common/excel/xml_stream.h"

namespace cv::excel {
namespace {

using testing::FixturePath;
using testing::ParseCsv;
using testing::ReadFile;
using testing::WorkbookParts;
using testing::ZipOf;

// Turns a failed open into an exception, which GoogleTest reports as a failure of the running test
// with the reader's message. It suits inputs that must open; tests about refusals at open call
// Workbook::Open and look at the Result instead.
Workbook OpenOrDie(std::string bytes, ReadLimits limits = {}) {
  Result<Workbook> workbook = Workbook::Open(std::move(bytes), limits);
  if (!workbook) throw std::runtime_error(workbook.error());
  return std::move(workbook).value();
}

Workbook OpenFixture(const std::string& name) { return OpenOrDie(ReadFile(FixturePath(name))); }

// Builds a one-sheet workbook from raw row XML and reads it back. The workbook is a temporary,
// gone at the end of the statement that reads it, so its read slot is free again and the returned
// rows must own their text.
SheetRows RowsOf(const std::string& sheet_data, const std::string& shared_strings = "",
                 const std::string& styles = "") {
  Result<SheetRows> rows = OpenOrDie(ZipOf(WorkbookParts(sheet_data, shared_strings, styles))).RowsAt(0);
  if (!rows) throw std::runtime_error(rows.error());
  return std::move(rows).value();
}

// ---- workbooks saved by LibreOffice, against what LibreOffice displays ----

TEST(WorkbookReaderTest, ReadsEverySheetOfASavedWorkbookAsTheProgramDisplaysIt) {
  Workbook workbook = OpenFixture("contracts.xlsx");
  ASSERT_EQ(workbook.SheetNames(), (std::vector<std::string>{"合同", "空表", "Other"}));
  for (std::size_t i = 0; i < workbook.SheetNames().size(); ++i) {
    SCOPED_TRACE(workbook.SheetNames()[i]);
    Result<SheetRows> rows = workbook.RowsAt(i);
    ASSERT_TRUE(rows.ok()) << rows.error();
    // The CSV fixtures are numbered from 1 while sheet indexes start at 0, so sheet 0 is compared
    // with contracts.sheet1.csv.
    SheetRows expected = ParseCsv(ReadFile(FixturePath("contracts.sheet" + std::to_string(i + 1) + ".csv")));
    // The size check has to be fatal: the loop below indexes the rows that were read by the
    // expected count, and a short result would be read past its end.
    ASSERT_EQ(rows->size(), expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
      EXPECT_EQ((*rows)[r], expected[r]) << "row " << r + 1;
    }
  }
}

TEST(WorkbookReaderTest, SavedWorkbookShowsTheCellsAnImportChecks) {
  Workbook workbook = OpenFixture("contracts.xlsx");
  Result<SheetRows> rows = workbook.Rows("合同");
  ASSERT_TRUE(rows.ok()) << rows.error();
  // Both indexes start at 0, so r[1][2] is cell C2 and r[3] is sheet row 4. Numbers, dates and
  // booleans are compared as display text, because that is the form in which the reader hands them
  // out.
  const SheetRows& r = *rows;
  ASSERT_EQ(r.size(), 8u);  // the styled blank row 9 is dropped
  EXPECT_EQ(r[1][2], "2025-03-04");
  EXPECT_EQ(r[1][6], "2025-03-04 14:05:09");
  EXPECT_EQ(r[1][8], "1,234,567.89");
  EXPECT_EQ(r[1][11], "13.00%");
  EXPECT_EQ(r[1][14], "HT-20250304-0001/办公设备采购合同");  // text formula
  EXPECT_EQ(r[1][15], "TRUE");
  EXPECT_EQ(r[1][16], "#DIV/0!");
  EXPECT_EQ(r[1][17], "-2,500.50");
  EXPECT_EQ(r[1][18], "13800138000");
  EXPECT_EQ(r[1][19], "含加粗与红字的说明");  // rich runs joined
  EXPECT_EQ(r[2][18], "123456789012345");
  EXPECT_EQ(r[2][19], "  前后有空格  ");
  EXPECT_TRUE(r[3].empty());     // blank row between rows kept
  EXPECT_EQ(r[4].size(), 20u);   // gaps filled up to the last text
  EXPECT_EQ(r[4][19], "00123");  // text-formatted digits stay text
  EXPECT_EQ(r[7].size(), 6u);    // styled blank cells at the end dropped
  EXPECT_EQ(r[7][2], "0.3");
}

TEST(WorkbookReaderTest, EmptySheetHasNoRows) {
  Result<SheetRows> rows = OpenFixture("contracts.xlsx").Rows("空表");
  ASSERT_TRUE(rows.ok()) << rows.error();
  EXPECT_TRUE(rows->empty());
}

TEST(WorkbookReaderTest, DatesOfA1904WorkbookCountFrom1904) {
  Workbook workbook = OpenFixture("dates1904.xlsx");
  Result<SheetRows> rows = workbook.RowsAt(0);
  ASSERT_TRUE(rows.ok()) << rows.error();
  // A 1904 workbook stores a serial 1462 lower than a 1900 workbook does for the same day. Reading
  // it with the wrong start would shift the dates by four years and a day, which the literal date
  // below catches even if the CSV were regenerated wrongly.
  EXPECT_EQ(*rows, ParseCsv(ReadFile(FixturePath("dates1904.sheet1.csv"))));
  EXPECT_EQ((*rows)[0][0], "2025-03-04");
}

TEST(WorkbookReaderTest, CellReadsOneTextByReference) {
  Workbook workbook = OpenFixture("contracts.xlsx");
  struct Case {
    const char* sheet;
    const char* reference;
    const char* text;
  };
  // Lower-case letters and dollar signs are accepted in a reference. A valid address with nothing
  // in it, whether in a gap, past the end of its row or past the last row, yields empty text and
  // not an error.
  for (const Case& c : std::vector<Case>{{"合同", "A1", "合同编号"},
                                         {"合同", "i2", "1,234,567.89"},
                                         {"合同", "$C$3", "2024-02-29"},
                                         {"合同", "B4", ""},    // blank row
                                         {"合同", "Z2", ""},    // past the row's end
                                         {"合同", "A100", ""},  // past the sheet's end
                                         {"Other", "G2", "G2"},
                                         {"空表", "A1", ""}}) {
    Result<std::string> text = workbook.Cell(c.sheet, c.reference);
    ASSERT_TRUE(text.ok()) << c.reference << ": " << text.error();
    EXPECT_EQ(*text, c.text) << c.reference;
  }
  // XFD is the last column and 1048576 the last row of a sheet, so XFE1 and A1048577 are each one
  // step past the grid. The others lack a row or a column, use row 0, name a range or contain a
  // sign. The message quotes the reference as it was given.
  for (const char* bad : {"", "B", "3", "B0", "XFE1", "A1048577", "B3:C4", "B-3"}) {
    Result<std::string> text = workbook.Cell("合同", bad);
    ASSERT_FALSE(text.ok()) << bad;
    EXPECT_EQ(text.error(), BadCellReferenceMessage(bad));
  }
  EXPECT_EQ(workbook.Cell("没有", "A1").error(), "没有工作表不存在");
}

TEST(WorkbookReaderTest, StreamingReadHandsRowsInOrderAndStopsWhenAsked) {
  Workbook workbook = OpenFixture("contracts.xlsx");
  std::vector<std::size_t> seen;
  // Row numbers passed to the callback start at 0, and the blank row 3 is delivered with no cells
  // instead of being skipped. Returning false ends the read after the current row: row 4 is still
  // seen, row 5 is not, and the status remains ok because stopping early is no error.
  Status status = workbook.ReadRows("合同", [&](std::size_t row, std::vector<std::string>& cells) {
    seen.push_back(row);
    if (row == 3) {
      EXPECT_TRUE(cells.empty());
    }
    return row < 4;
  });
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  // The fixture has three sheets, so index 3 is the first invalid one. The message counts sheets
  // from 1 and therefore says 4.
  EXPECT_EQ(workbook.ReadRowsAt(3, [](std::size_t, auto&) { return true; }).message(), "4工作表不存在");
}

// ---- workbooks written by libxlsxwriter, as our own exports are ----

class WrittenWorkbookTest : public ::testing::Test {
 protected:
  // Lets the caller fill a sheet, then returns the finished file as bytes. The file is complete
  // only after workbook_close, which also frees the workbook with its sheets and formats, so fill
  // must not keep those pointers. The close is checked with EXPECT because ASSERT macros return
  // without a value and cannot be used in a function that returns a string.
  std::string Write(bool constant_memory, const std::function<void(lxw_workbook*, lxw_worksheet*)>& fill) {
    std::string path = testing::TempPath("written.xlsx");
    lxw_workbook_options options = {};
    options.constant_memory = constant_memory;
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "导出");
    fill(workbook, sheet);
    EXPECT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    std::string bytes = ReadFile(path);
    std::remove(path.c_str());
    return bytes;
  }
};

TEST_F(WrittenWorkbookTest, BuiltInFormatsShowAsTheProgramsShowThem) {
  struct Case {
    std::uint8_t id;
    double value;
    const char* text;
  };
  // Serial 45720 is 2025-03-04 and the fraction is the time of day. 0.3784722 of a day is
  // 32699.998 seconds, so 9:05:00 appears only if the time is rounded to the second; cutting it
  // off would show 9:04:59. Format 46 counts hours past a day, which makes 1.5 days 36:00:00.
  // Halves round away from zero: 12.5% shows as 13% and 1234.5 as 1235.
  const std::vector<Case> cases = {
      {0, 1234.5, "1234.5"},       {1, 1234.5, "1235"},        {2, 1234.567, "1234.57"},
      {3, 1234567.5, "1,234,568"}, {4, -1234.5, "-1,234.50"},  {9, 0.125, "13%"},
      {10, 0.12345, "12.35%"},     {11, 12345, "1.23E+04"},    {12, 1.5, "1 1/2"},
      {14, 45720, "2025-03-04"},   {15, 45720, "4-Mar-25"},    {16, 45720, "4-Mar"},
      {17, 45720, "Mar-25"},       {18, 0.75, "6:00 PM"},      {19, 0.5, "12:00:00 PM"},
      {20, 0.3784722, "9:05"},     {21, 0.3784722, "9:05:00"}, {22, 45720.5, "2025-03-04 12:00"},
      {45, 0.3784722, "05:00"},    {46, 1.5, "36:00:00"},      {49, 42, "42"},
  };
  std::string bytes = Write(false, [&](lxw_workbook* workbook, lxw_worksheet* sheet) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      // A format object per case, each in its own row of column A, so that row i of the result
      // belongs to cases[i].
      lxw_format* format = workbook_add_format(workbook);
      format_set_num_format_index(format, cases[i].id);
      worksheet_write_number(sheet, static_cast<lxw_row_t>(i), 0, cases[i].value, format);
    }
  });
  Result<SheetRows> rows = OpenOrDie(bytes).Rows("导出");
  ASSERT_TRUE(rows.ok()) << rows.error();
  ASSERT_EQ(rows->size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The id is a uint8_t, which a stream would print as a character; the conversion to int makes
    // the failure message show the number.
    EXPECT_EQ((*rows)[i], std::vector<std::string>{cases[i].text}) << "format " << int(cases[i].id);
  }
}

TEST_F(WrittenWorkbookTest, ExportCellsOfEveryKindReadBack) {
  for (bool constant_memory : {false, true}) {  // shared strings, then inline strings
    SCOPED_TRACE(constant_memory ? "constant memory" : "shared strings");
    // In constant-memory mode libxlsxwriter flushes a row once a later one is begun, so the cells
    // have to be written in row order. Cell B1, the whole third row and cell A4 are left out on
    // purpose: the reader must fill them in as blanks so that later cells keep their positions.
    std::string bytes = Write(constant_memory, [](lxw_workbook* workbook, lxw_worksheet* sheet) {
      lxw_format* date = workbook_add_format(workbook);
      format_set_num_format(date, "yyyy-mm-dd");
      lxw_format* amount = workbook_add_format(workbook);
      format_set_num_format(amount, "#,##0.00");
      worksheet_write_string(sheet, 0, 0, "合同编号", nullptr);
      worksheet_write_string(sheet, 0, 2, "合同金额", nullptr);
      worksheet_write_string(sheet, 1, 0, "HT-0001", nullptr);
      worksheet_write_number(sheet, 1, 1, 100000, nullptr);
      worksheet_write_number(sheet, 1, 2, 1234.5, amount);
      lxw_datetime when = {2025, 1, 1, 0, 0, 0};
      worksheet_write_datetime(sheet, 1, 3, &when, date);
      worksheet_write_boolean(sheet, 1, 4, 1, nullptr);
      // The last argument is the stored result of the formula. The reader shows that result, and
      // 0.30000000000000004 comes out as 0.3 because General display does not carry all 17 digits
      // of a double.
      worksheet_write_formula_num(sheet, 1, 5, "=0.1+0.2", nullptr, 0.30000000000000004);
      worksheet_write_string(sheet, 3, 1, "第四行", nullptr);
    });
    Result<SheetRows> rows = OpenOrDie(bytes).RowsAt(0);
    ASSERT_TRUE(rows.ok()) << rows.error();
    EXPECT_EQ(*rows, (SheetRows{{"合同编号", "", "合同金额"},
                                {"HT-0001", "100000", "1,234.50", "2025-01-01", "TRUE", "0.3"},
                                {},
                                {"", "第四行"}}));
  }
}

// ---- parts as other programs write them ----

TEST(WorkbookReaderTest, CellsArePlacedByReferenceOrAfterTheCellBefore) {
  // The data starts at row 2, so an empty row 1 is put in front. Within row 2 the cells land in C,
  // D and A, and the gap at B becomes an empty text. F2 has no value and does not lengthen the
  // row; the row without a number becomes row 3; row 6 holds only an empty value, so it and the
  // missing rows 4 and 5 leave no trace.
  SheetRows rows = RowsOf(
      "<row r=\"2\"><c r=\"C2\" t=\"inlineStr\"><is><t>c</t></is></c>"
      "<c t=\"inlineStr\"><is><t>d</t></is></c>"                // no r: next column
      "<c r=\"A2\" t=\"inlineStr\"><is><t>a</t></is></c>"       // out of order: still column A
      "<c r=\"F2\" s=\"0\"/></row>"                             // blank cell at the end
      "<row><c t=\"inlineStr\"><is><t>next</t></is></c></row>"  // no r: the row after
      "<row r=\"6\"><c r=\"A6\"><v></v></c></row>");            // blank row at the end
  EXPECT_EQ(rows, (SheetRows{{}, {"a", "", "c", "d"}, {"next"}}));
}

TEST(WorkbookReaderTest, StringsOfEveryFormReadAsShown) {
  // A cell of type s holds an index into the shared strings, counted from 0. Rich runs are joined,
  // while the phonetic reading in rPh is left out. Formula cells show their stored value, not the
  // formula, and entities in it are decoded. G1 has no stored value, yet it remains as an empty
  // text because H1 follows it. The third string decodes once from left to right: _x005F_ becomes
  // an underscore, and the x0041_ after it is then plain text, not another escape.
  SheetRows rows = RowsOf(
      "<row r=\"1\">"
      "<c r=\"A1\" t=\"s\"><v>0</v></c>"
      "<c r=\"B1\" t=\"s\"><v>1</v></c>"
      "<c r=\"C1\" t=\"inlineStr\"><is><r><t>行</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> 内</t></r></is></c>"
      "<c r=\"D1\" t=\"str\"><f>A1&amp;B1</f><v>x&lt;y</v></c>"
      "<c r=\"E1\" t=\"b\"><v>0</v></c>"
      "<c r=\"F1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
      "<c r=\"G1\"><f>SUM(A2:A3)</f></c>"  // never calculated: blank
      "<c r=\"H1\" t=\"s\"><v>2</v></c>"
      "</row>",
      "<si><t>普通</t></si>"
      "<si><r><t>富</t></r><r><rPr><i/></rPr><t>文本</t></r><rPh sb=\"0\" eb=\"1\"><t>ふ</t></rPh></si>"
      "<si><t>a_x000D_b_x005F_x0041_</t></si>");
  EXPECT_EQ(rows, (SheetRows{{"普通", "富文本", "行 内", "x<y", "FALSE", "#DIV/0!", "", "a\rb_x0041_"}}));
}

TEST(WorkbookReaderTest, CustomAndBuiltInFormatsComeFromTheCellStyle) {
  // The s attribute of a cell is an index into cellXfs, counted from 0. If the entry in
  // cellStyleXfs were counted as well, the list would shift by one and s=1 would pick format 0
  // instead of 164.
  const std::string styles =
      "<numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy/m/d\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"&quot;¥&quot;#,##0.00;[Red]&quot;¥&quot;-#,##0.00\"/></numFmts>"
      "<cellStyleXfs><xf numFmtId=\"4\"/></cellStyleXfs>"  // not cell styles: ignored
      "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
      "<xf numFmtId=\"14\"/><xf numFmtId=\"200\"/></cellXfs>";
  SheetRows rows = RowsOf(
      "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>45720</v></c><c r=\"B1\" s=\"2\"><v>-1234.5</v></c>"
      "<c r=\"C1\" s=\"3\"><v>45720.99</v></c><c r=\"D1\" s=\"4\"><v>0.5</v></c>"
      "<c r=\"E1\" s=\"9\"><v>7</v></c><c r=\"F1\"><v>0.30000000000000004</v></c>"
      "<c r=\"G1\" s=\"1\"><v>not a number</v></c></row>",
      "", styles);
  // The negative amount uses the second section of its format, which places the sign after the
  // currency mark. 45720.99 still shows the 4th, since a date display drops the time and does not
  // round up to the next day. Format id 200 is not defined and style 9 is past the end of the
  // list: both numbers fall back to General. A value that is not a number is shown as it stands,
  // even under a date format.
  EXPECT_EQ(rows, (SheetRows{{"2025/3/4", "¥-1,234.50", "2025-03-04", "0.5", "7", "0.3", "not a number"}}));
}

TEST(WorkbookReaderTest, SheetsAreListedInWorkbookOrderThroughTheRelationships) {
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  testing::Parts parts = WorkbookParts("");
  // Index 1 is the workbook part and index 2 its relationships. Sheet ids and the order of the
  // relationships both disagree with the order of the sheet elements, so only the latter gives the
  // expected names. The elements carry a namespace prefix, which must be read like the unprefixed
  // form.
  parts[1].second =
      "<x:workbook xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"" +
      rel +
      "\"><x:sheets>"
      "<x:sheet name=\"第一\" sheetId=\"7\" r:id=\"rId9\"/>"
      "<x:sheet name=\"第二\" sheetId=\"1\" r:id=\"rId1\"/></x:sheets></x:workbook>";
  parts[2].second =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      rel +
      "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId9\" Type=\"" +
      rel +
      "/worksheet\" Target=\"/xl/worksheets/../sheets/z.xml\"/>"
      "</Relationships>";
  parts.push_back(
      {"xl/sheets/z.xml",
       testing::SheetXml("<x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>z</x:t></x:is></x:c></x:row>")});
  Workbook workbook = OpenOrDie(ZipOf(parts));
  EXPECT_EQ(workbook.SheetNames(), (std::vector<std::string>{"第一", "第二"}));
  Result<SheetRows> first = workbook.RowsAt(0);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(*first, (SheetRows{{"z"}}));
}

// ---- uploads that are not workbooks, or are hostile ----

TEST(WorkbookReaderTest, UploadsThatAreNoWorkbookAnswerAClearError) {
  std::string not_zip(64, 'x');
  not_zip[0] = 'P', not_zip[1] = 'K';
  // Dropping the first two parts removes the package relationships along with the workbook part.
  // The error still names xl/workbook.xml, so that path is what the reader looks for when no
  // relationship points elsewhere.
  testing::Parts no_workbook = WorkbookParts("");
  no_workbook.erase(no_workbook.begin(), no_workbook.begin() + 2);
  struct Case {
    std::string name, bytes, message;
  };
  for (const Case& c : std::vector<Case>{
           {"empty", "", std::string(kEmptyFile)},
           {"one byte", "P", std::string(kNotAWorkbook)},
           {"old .xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), std::string(kNotAWorkbook)},
           {"PK then junk", not_zip, std::string(kNotAWorkbook)},
           {"zip of other files", ZipOf({{"readme.txt", "hello"}}), MissingPartMessage("xl/workbook.xml")},
           {"no workbook part", ZipOf(no_workbook), MissingPartMessage("xl/workbook.xml")}}) {
    Result<Workbook> workbook = Workbook::Open(c.bytes);
    ASSERT_FALSE(workbook.ok()) << c.name;
    EXPECT_EQ(workbook.error(), c.message) << c.name;
  }
}

TEST(WorkbookReaderTest, MalformedPartsAnswerAClearErrorNamingThePart) {
  struct Case {
    std::string name, sheet_data, fragment;
  };
  for (const Case& c : std::vector<Case>{
           {"unclosed tag", "<row r=\"1\"><c r=\"A1\"><v>1</v></c>", "XML 格式错误"},
           {"bad reference", "<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>", "单元格地址无效：1A"},
           {"rows out of order", "<row r=\"3\"/><row r=\"2\"/>", "行号顺序错误"},
           {"row past the sheet", "<row r=\"2000000\"/>", "行号无效"},
           {"no such shared string", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>", "共享字符串编号无效：5"}}) {
    Result<Workbook> workbook = Workbook::Open(ZipOf(WorkbookParts(c.sheet_data)));
    // Opening succeeds although the sheet is broken, because a sheet's XML is parsed only when its
    // rows are read. The error therefore appears at RowsAt, with the path of the part and a
    // fragment that tells which check refused it.
    ASSERT_TRUE(workbook.ok()) << c.name;
    Result<SheetRows> rows = workbook->RowsAt(0);
    ASSERT_FALSE(rows.ok()) << c.name;
    EXPECT_NE(rows.error().find("Excel 工作簿已损坏（xl/worksheets/sheet1.xml）"), std::string::npos) << rows.error();
    EXPECT_NE(rows.error().find(c.fragment), std::string::npos) << rows.error();
  }
  // Entity tricks are refused outright rather than expanded.
  testing::Parts parts = WorkbookParts("");
  // Here &b; would grow to 100 characters, ten copies of a ten-character entity, and each further
  // level would multiply that by ten. The error must mention the DTD, which shows that the
  // declaration itself is what gets refused.
  parts[3].second =
      "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><worksheet>&b;</worksheet>";
  Result<SheetRows> rows = OpenOrDie(ZipOf(parts)).RowsAt(0);
  ASSERT_FALSE(rows.ok());
  EXPECT_NE(rows.error().find("DTD"), std::string::npos) << rows.error();
}

TEST(WorkbookReaderTest, TruncatedOrDamagedFilesFailCleanly) {
  const std::string good = ReadFile(FixturePath("contracts.xlsx"));
  // A zip keeps its central directory at the end of the file, so a shortened copy has lost at
  // least part of it and must fail at open. Length 0 is among the cases.
  for (std::size_t length = 0; length < good.size(); length += 61) {
    Result<Workbook> workbook = Workbook::Open(good.substr(0, length));
    ASSERT_FALSE(workbook.ok()) << length;
    EXPECT_FALSE(workbook.error().empty());
  }
  // The fixed seed makes the same 300 damaged files on each run, so a failure can be repeated.
  std::mt19937 random(20250304);
  for (int round = 0; round < 300; ++round) {
    std::string damaged = good;
    for (int k = 0; k < 4; ++k) {
      // Positions run from 2 to the last byte. The leading PK stays intact, so the damage reaches
      // the zip and XML code instead of being turned away at the signature.
      damaged[2 + random() % (damaged.size() - 2)] = static_cast<char>(random());
    }
    Result<Workbook> workbook = Workbook::Open(damaged);
    // Damage may hit bytes that do not matter, so a successful open or read is accepted too. What
    // is required is that a failure carries a message and that nothing crashes.
    if (!workbook.ok()) {
      EXPECT_FALSE(workbook.error().empty());
      continue;
    }
    for (std::size_t i = 0; i < workbook->SheetNames().size(); ++i) {
      Result<SheetRows> rows = workbook->RowsAt(i);
      if (!rows.ok()) {
        EXPECT_FALSE(rows.error().empty());
      }
    }
  }
}

// Sets the uncompressed size that the zip's headers declare for entry name.
void DeclareSize(std::string& zip, const std::string& name, std::uint32_t size) {
  for (const auto& [signature, size_at, name_at] :
       {std::tuple{std::string("PK\x01\x02", 4), 24, 46}, std::tuple{std::string("PK\x03\x04", 4), 22, 30}}) {
    for (std::size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 1)) {
      if (zip.compare(at + name_at, name.size(), name) == 0) std::memcpy(&zip[at + size_at], &size, 4);
    }
  }
}

TEST(WorkbookReaderTest, CapsAnswerAClearErrorBeforeMemoryRunsOut) {
  std::string many_rows;
  for (int r = 1; r <= 50; ++r) {
    many_rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\"><v>" + std::to_string(r) +
                 "</v></c></row>";
  }
  ReadLimits rows_cap;
  rows_cap.max_rows = 40;
  EXPECT_EQ(OpenOrDie(ZipOf(WorkbookParts(many_rows)), rows_cap).RowsAt(0).error(), TooManyRowsMessage(40));
  // The cap is inclusive: 50 rows pass under a cap of 50, while a cap of 40 refuses them.
  rows_cap.max_rows = 50;
  EXPECT_TRUE(OpenOrDie(ZipOf(WorkbookParts(many_rows)), rows_cap).RowsAt(0).ok());

  // A few cells far to the right would fill every row with blanks.
  ReadLimits cells_cap;
  // XFD is column 16384, so each of these rows counts as 16384 cells although it stores one. Six
  // rows make 98304 and still fit; the seventh brings the count to 114688, past the cap.
  cells_cap.max_cells = 100000;
  std::string wide;
  for (int r = 1; r <= 10; ++r) {
    wide += "<row r=\"" + std::to_string(r) + "\"><c r=\"XFD" + std::to_string(r) + "\"><v>1</v></c></row>";
  }
  EXPECT_EQ(OpenOrDie(ZipOf(WorkbookParts(wide)), cells_cap).RowsAt(0).error(), TooManyCellsMessage(100000));

  // Cells that all name one long shared string: a small file, a large text held.
  std::string shared_row;
  // 300 cells of 2000 bytes put 600,000 bytes of text in a row. One row fits under the cap of
  // 1,048,576 bytes, but two rows held together do not, so RowsAt over four such rows must fail.
  for (int c = 1; c <= 300; ++c) shared_row += "<c t=\"s\"><v>0</v></c>";
  std::string one_long_string = "<si><t>" + std::string(2000, 'x') + "</t></si>";
  ReadLimits text_cap;
  text_cap.max_held_bytes = 1 << 20;
  std::string rows_of_it;
  for (int r = 1; r <= 4; ++r) rows_of_it += "<row r=\"" + std::to_string(r) + "\">" + shared_row + "</row>";
  {  // a workbook holds one of the two read slots while it lives
    Workbook shared = OpenOrDie(ZipOf(WorkbookParts(rows_of_it, one_long_string)), text_cap);
    EXPECT_EQ(shared.RowsAt(0).error(), TooMuchTextMessage(1 << 20));
    std::size_t streamed = 0;
    // The callback's result is the running count converted to bool. It is incremented before it is
    // returned, so it is never zero here and the read continues to the end.
    EXPECT_TRUE(shared.ReadRowsAt(0, [&](std::size_t, std::vector<std::string>&) { return ++streamed; }).ok());
    EXPECT_EQ(streamed, 4u);  // one row at a time stays under the cap
  }
  // Twice the cells in a single row make 1,200,000 bytes, so streaming does not help: the text of
  // one row alone is past the cap.
  std::string wide_row = "<row r=\"1\">" + shared_row + shared_row + "</row>";
  EXPECT_EQ(OpenOrDie(ZipOf(WorkbookParts(wide_row, one_long_string)), text_cap)
                .ReadRowsAt(0, [](std::size_t, std::vector<std::string>&) { return true; })
                .message(),
            TooMuchTextMessage(1 << 20));

  // A sheet of 8 MiB of blanks inflates past a 1 MiB cap: refused while inflating.
  std::string padding = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>" + std::string(8 << 20, ' ');
  ReadLimits size_cap;
  size_cap.max_uncompressed_bytes = 1 << 20;
  std::string bomb = ZipOf(WorkbookParts(padding));
  // Opening works because the sheet is not inflated until its rows are asked for; the same split
  // applies to the two altered zips below.
  EXPECT_EQ(OpenOrDie(bomb, size_cap).RowsAt(0).error(), TooLargeMessage(1 << 20));
  // The same entry claiming to be small is caught by the count of what it inflates.
  DeclareSize(bomb, "xl/worksheets/sheet1.xml", 100);
  Result<Workbook> lying = Workbook::Open(bomb, size_cap);
  ASSERT_TRUE(lying.ok()) << lying.error();
  EXPECT_FALSE(lying->RowsAt(0).ok());
  // A declared size past the default cap fails before anything is inflated.
  std::string huge = ZipOf(WorkbookParts("<row r=\"1\"/>"));
  // The value lies just under 0xFFFFFFFF, which in a zip means that the real size is kept in a
  // ZIP64 field. It is thus read as a plain size of almost 4 GiB, against a default cap of 1 GiB.
  DeclareSize(huge, "xl/worksheets/sheet1.xml", 0xFFFFFFF0u);
  EXPECT_EQ(OpenOrDie(huge).RowsAt(0).error(), TooLargeMessage(1024ull << 20));
  // Parts read at open count too.
  testing::Parts big_strings = WorkbookParts("", "<si><t>" + std::string(2 << 20, 'a') + "</t></si>");
  // Shared strings are inflated while the workbook is opened, so here the error comes from Open
  // and there is no workbook to read from.
  EXPECT_EQ(Workbook::Open(ZipOf(big_strings), size_cap).error(), TooLargeMessage(1 << 20));
}

// The shared strings and the row being read share the text cap, and both are counted as
// they inflate: a table past the cap is refused at open, before it is kept.
TEST(WorkbookReaderTest, TheSharedStringsAndTheRowShareTheTextCap) {
  ReadLimits text_cap;
  text_cap.max_held_bytes = 1 << 20;
  auto item = [](std::size_t bytes) { return "<si><t>" + std::string(bytes, 's') + "</t></si>"; };
  std::string inline_cell =
      "<row r=\"1\"><c t=\"inlineStr\"><is><t>" + std::string(500 << 10, 'i') + "</t></is></c></row>";
  // Reduces a whole attempt to one string, either the word read or the message of whichever step
  // refused, so that refusals at open and at reading are compared in the same way.
  auto read = [&](const std::string& rows, const std::string& strings) {
    Result<Workbook> workbook = Workbook::Open(ZipOf(WorkbookParts(rows, strings)), text_cap);
    if (!workbook) return workbook.error();
    Status s = workbook->ReadRowsAt(0, [](std::size_t, std::vector<std::string>&) { return true; });
    return s ? std::string("read") : s.message();
  };
  // The cap is 1024 KiB. Two strings of 600 KiB exceed it, as does a 500 KiB inline text beside a
  // 600 KiB table. A shared string placed in a cell counts in the table and again in the row: 600
  // KiB becomes 1200 and is refused, 400 KiB becomes 800 and is read.
  const std::string refused = TooMuchTextMessage(1 << 20);
  EXPECT_EQ(read("<row r=\"1\"/>", item(2 << 20)), refused);                      // one string past the cap
  EXPECT_EQ(read("<row r=\"1\"/>", item(600 << 10) + item(600 << 10)), refused);  // a table past it
  EXPECT_EQ(read("<row r=\"1\"/>", item(600 << 10)), "read");
  EXPECT_EQ(read(inline_cell, ""), "read");
  EXPECT_EQ(read(inline_cell, item(600 << 10)), refused);  // the row gets what the table leaves
  // A shared string copied into a cell is held twice while it is: the copy counts first.
  EXPECT_EQ(read("<row r=\"1\"><c t=\"s\"><v>0</v></c></row>", item(600 << 10)), refused);
  EXPECT_EQ(read("<row r=\"1\"><c t=\"s\"><v>0</v></c></row>", item(400 << 10)), "read");
  // Escapes are decoded where the text stands.
  Workbook escaped = OpenOrDie(ZipOf(WorkbookParts("<row r=\"1\"><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c></row>",
                                                   "<si><t>a_x000D_b_x005F_x</t></si><si><t>plain</t></si>")));
  EXPECT_EQ(escaped.RowsAt(0).value(), (SheetRows{{"a\rb_x", "plain"}}));
}

// A shared-string table of 1 MiB strings that fitted a cap of 256 MB took the process, its
// own 55 MB included, past 300 MB: the default cap refuses it at open, in figures of the
// cap itself.
TEST(WorkbookReaderTest, TheDefaultTextCapKeepsAHostileTableOutOfTheProcess) {
  const ReadLimits defaults;
  std::string strings;
  const std::string mib(1 << 20, 'x');
  // The loop includes the step where held equals the cap, so the table ends up larger than the cap
  // by at most one string: a cap of 64 MiB would give 65 strings of 1 MiB.
  for (std::uint64_t held = 0; held <= defaults.max_held_bytes; held += mib.size())
    strings += "<si><t>" + mib + "</t></si>";
  Result<Workbook> workbook =
      Workbook::Open(ZipOf(WorkbookParts("<row r=\"1\"><c t=\"s\"><v>0</v></c></row>", strings)));
  EXPECT_EQ(workbook.error(), TooMuchTextMessage(defaults.max_held_bytes));
  EXPECT_EQ(TooMuchTextMessage(64ull << 20), "工作表的单元格文字超过 64 MB 的上限");
}

// What the structure keeps (relationships, sheet list, styles) has a cap of its own: tiny
// parts of repeated elements would otherwise keep gigabytes.
TEST(WorkbookReaderTest, StructureThatWouldKeepTooMuchIsRefusedAtOpen) {
  auto repeat = [](const std::string& element, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += element;
    return text;
  };
  const std::string rel = "http://schemas.openxmlformats.org/package/2006/relationships";
  testing::Parts sheets = WorkbookParts("");
  // The 20000 elements are about 340 KB of XML, well below the cap of 1 MiB. They are refused
  // because the cap counts what is kept in memory for each sheet, not the length of the markup.
  sheets[1].second.insert(sheets[1].second.find("</sheets>"), repeat("<sheet name=\"s\"/>", 20000));
  testing::Parts package_links = WorkbookParts("");
  package_links[0].second.insert(package_links[0].second.find("</Relationships>"),
                                 repeat("<Relationship Id=\"x\" Target=\"x\"/>", 20000));
  testing::Parts sheet_links = WorkbookParts("");
  sheet_links[2].second.insert(sheet_links[2].second.find("</Relationships>"),
                               repeat("<Relationship Id=\"x\" Target=\"x\"/>", 20000));
  std::string formats;
  // The ids differ, so each element defines a format of its own and none replaces another.
  for (int i = 0; i < 4000; ++i)
    formats += "<numFmt numFmtId=\"" + std::to_string(200 + i) + "\" formatCode=\"0.00\"/>";
  struct Case {
    const char* what;
    testing::Parts parts;
  } cases[] = {
      {"sheets", sheets},
      {"package relationships", package_links},
      {"workbook relationships", sheet_links},
      {"cell formats", WorkbookParts("", "", "<cellXfs>" + repeat("<xf/>", 300000) + "</cellXfs>")},
      {"number formats", WorkbookParts("", "", "<numFmts>" + formats + "</numFmts>")},
  };
  ReadLimits small;
  small.max_structure_bytes = 1 << 20;
  for (const Case& c : cases) {
    EXPECT_EQ(Workbook::Open(ZipOf(c.parts), small).error(), TooMuchStructureMessage(1 << 20)) << c.what;
    // The same parts open under the default limits, which shows that the refusal above comes from
    // the small cap and not from a fault in the inserted XML.
    EXPECT_TRUE(Workbook::Open(ZipOf(c.parts)).ok()) << c.what;
  }
  // The default cap: three million cell formats, 15 MB of XML, would keep 12 MB.
  Result<Workbook> styles =
      Workbook::Open(ZipOf(WorkbookParts("", "", "<cellXfs>" + repeat("<xf/>", 3000000) + "</cellXfs>")));
  EXPECT_EQ(styles.error(), TooMuchStructureMessage(ReadLimits{}.max_structure_bytes));
  EXPECT_EQ(TooMuchStructureMessage(8 << 20), "Excel 工作簿的工作表、关系和样式信息超过 8 MB 的上限");
}

// A format code is parsed once per format, not per style, and no longer than the
// spreadsheet program writes one: a long code used by many styles kept gigabytes.
TEST(WorkbookReaderTest, NumberFormatsLongerThanTheSpreadsheetProgramWritesAreRefused) {
  // Makes three cells with the values 1, 2 and 3, each with a style of its own, and all three
  // styles name the same format id. Quotes are escaped because the code is placed inside a
  // double-quoted attribute.
  auto book = [](const std::string& code) {
    std::string escaped;
    for (char c : code) escaped += c == '"' ? std::string("&quot;") : std::string(1, c);
    std::string xfs;
    std::string cells;
    for (int i = 0; i < 3; ++i) {
      xfs += "<xf numFmtId=\"200\"/>";
      cells += "<c s=\"" + std::to_string(i) + "\"><v>" + std::to_string(i + 1) + "</v></c>";
    }
    return ZipOf(WorkbookParts(
        "<row r=\"1\">" + cells + "</row>", "",
        "<numFmts><numFmt numFmtId=\"200\" formatCode=\"" + escaped + "\"/></numFmts><cellXfs>" + xfs + "</cellXfs>"));
  };
  // 255 characters, of three bytes each but the quotes and the digit.
  std::string longest = "0\"";
  for (int i = 0; i < 252; ++i) longest += "元";
  longest += "\"";
  Result<Workbook> fits = Workbook::Open(book(longest));
  ASSERT_TRUE(fits.ok()) << fits.error();
  SheetRows rows = fits->RowsAt(0).value();
  ASSERT_EQ(rows.size(), 1u);
  // The third cell holds 3, and the format appends its quoted text. The iterators cut off the
  // leading digit with the opening quote, and the closing quote, leaving just the text that is
  // displayed.
  EXPECT_EQ(rows[0][2], "3" + std::string(longest.begin() + 2, longest.end() - 1));
  EXPECT_EQ(Workbook::Open(book(longest + "0")).error(), TooLongFormatMessage(kMaxFormatChars));
  EXPECT_EQ(TooLongFormatMessage(255), "Excel 工作簿的数字格式超过 255 个字符的上限");
}

// The XML parser holds a tag, a comment or an instruction whole until it ends; texts it
// hands on in pieces. So one long piece of markup is refused, one long text is read.
TEST(WorkbookReaderTest, MarkupLongerThanItsCapIsRefusedWhileTextsOfThatSizeRead) {
  const std::string long_text(kMaxMarkupBytes + (1 << 20), 'a');
  auto read = [](const std::string& sheet_data) {
    Result<Workbook> workbook = Workbook::Open(ZipOf(WorkbookParts(sheet_data)));
    if (!workbook) return workbook.error();
    Result<SheetRows> rows = workbook->RowsAt(0);
    return rows ? std::to_string(rows->size()) + " rows" : rows.error();
  };
  const std::string refused = TooLongMarkupMessage(kMaxMarkupBytes);
  // The same text is tried as an attribute value, a comment and a processing instruction. Comments
  // and instructions carry no cell data, but they count against the cap all the same.
  EXPECT_EQ(read("<row r=\"1\"><c x=\"" + long_text + "\"><v>1</v></c></row>"), refused);
  EXPECT_EQ(read("<row r=\"1\"/><!--" + long_text + "-->"), refused);
  EXPECT_EQ(read("<row r=\"1\"/><?pi " + long_text + "?>"), refused);
  EXPECT_EQ(read("<row r=\"1\"><c t=\"inlineStr\"><is><t>" + long_text + "</t></is></c></row>"), "1 rows");
  EXPECT_EQ(TooLongMarkupMessage(4 << 20), "Excel 工作簿中单个 XML 标记超过 4 MB 的上限");
}

// The upload itself is held while it is read, so its size has a cap; an upload is read
// where it lies, not copied.
TEST(WorkbookReaderTest, AFileLargerThanItsCapIsRefusedBeforeItIsRead) {
  // Random bytes do not compress, so the finished zip stays near 2 MiB, above the small file cap.
  // The part is not one the rows depend on, so the workbook reads normally under the default
  // limits.
  std::string noise(2 << 20, '\0');
  std::mt19937 random(7);
  for (char& c : noise) c = static_cast<char>(random());
  testing::Parts parts = WorkbookParts("<row r=\"1\"><c t=\"inlineStr\"><is><t>甲</t></is></c></row>");
  parts.push_back({"xl/media/noise.bin", noise});
  const std::string bytes = ZipOf(parts);
  ReadLimits small;
  small.max_file_bytes = 1 << 20;
  EXPECT_EQ(Workbook::Open(bytes, small).error(), TooLargeFileMessage(1 << 20));
  // OpenBorrowed reads from the caller's bytes without copying them, so they must outlive the
  // workbook. Here bytes is declared first and is therefore destroyed last.
  Result<Workbook> borrowed = Workbook::OpenBorrowed(bytes);
  ASSERT_TRUE(borrowed.ok()) << borrowed.error();
  EXPECT_EQ(borrowed->RowsAt(0).value(), (SheetRows{{"甲"}}));

  // One byte over the default cap. After the PK it holds nothing but zeros and is no zip at all,
  // so getting the size message shows that the length is checked before the content.
  // OpenUploadedWorkbook puts its own text in front of the reader's message.
  std::string past_default(ReadLimits{}.max_file_bytes + 1, '\0');
  past_default[0] = 'P';
  past_default[1] = 'K';
  EXPECT_EQ(OpenUploadedWorkbook(past_default).error(), "读取Excel文件失败: Excel 工作簿文件超过 32 MB 的上限");
}

TEST(ReadGateTest, AReadBeyondTheSlotsWaitsForOneAndIsRefusedWhenNoneFrees) {
  ReadGate gate(1);
  std::optional<ReadGate::Pass> first;
  // The pass holds the slot for as long as it lives. It is moved out of the temporary Result into
  // the optional, and the optional allows it to be given up before the end of the scope.
  first.emplace(std::move(gate.Enter(std::chrono::milliseconds(0))).value());
  // The only slot is taken, so Enter waits out its 20 milliseconds and then answers with an error
  // that names the number of slots. After the reset below, a wait of zero is enough.
  Result<ReadGate::Pass> refused = gate.Enter(std::chrono::milliseconds(20));
  EXPECT_EQ(refused.error(), "同时读取的 Excel 工作簿已达 1 个的上限，请稍后再试");
  first.reset();
  EXPECT_TRUE(gate.Enter(std::chrono::milliseconds(0)).ok());
}

// Each open workbook may hold up to its text cap, so no more than two are open at once.
TEST(ReadGateTest, AThirdWorkbookOpensWhenOneOfTwoCloses) {
  std::string bytes = ZipOf(WorkbookParts("<row r=\"1\"><c><v>1</v></c></row>"));
  // These two take both slots, so this test needs every other workbook in the process to be closed
  // when it starts.
  std::optional<Workbook> first(OpenOrDie(bytes)), second(OpenOrDie(bytes));
  // Written by the third thread and read by this one while both run, hence atomic.
  std::atomic<bool> opened = false;
  std::thread third([&] {
    Result<Workbook> workbook = Workbook::Open(bytes);
    EXPECT_TRUE(workbook.ok()) << workbook.error();
    opened = true;
  });
  // Gives the thread time to reach the gate and block there. Open has to be willing to wait longer
  // than this for a slot, or the third workbook would be refused instead of delayed.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(opened);
  // Closing the first workbook frees the slot, and this has to come before the join: otherwise
  // this thread would wait for the third while still holding what the third is waiting for.
  first.reset();
  third.join();
  EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace cv::excel
