/*
 * Exports rows to workbooks and reads them back with a separate library, so the checks cover what
 * a spreadsheet reader sees and not just the exporter's own state. A test sets columns, options
 * and a row source on an ExcelExporter; the fixture turns the resulting bytes into JSON keyed by
 * cell reference. Rows come from records, maps, positional cells or a database query, all pushed
 * through a callback that returns a Status. The later tests cover failures, which must leave no
 * temporary file, and downloads, where the reply carries the path of a file instead of a body.
 */
#include "common/utils/excel_exporter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "common/utils/format_export_value.h"
#include "framework/dal/database.h"
#include "framework/http/context.h"
#include "framework/http/engine.h"
#include "framework/http/message.h"
#include "framework/http/test_requests.h"
#include "framework/response/response.h"
#include "support/temp_dir.h"

namespace cv::utils {
namespace {

using datetime::Date;
using datetime::Datetime;
using nlohmann::json;

// Debian's interpreter, which sees the python3-openpyxl package.
constexpr const char* kPython = "/usr/bin/python3";

// Reads a workbook with openpyxl and prints its first sheet as JSON: sheet names, size,
// merged ranges, row heights, column widths, and every cell with a value or a style.
constexpr const char* kDumpScript = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def color(c):
    if c is None: return None
    return c.rgb if c.type == 'rgb' else c.type + ':' + str(c.value)
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.has_style: continue
        b = c.border
        cells[c.coordinate] = {
            'value': c.value, 'type': c.data_type,
            'bold': bool(c.font.b), 'size': c.font.sz, 'color': color(c.font.color),
            'pattern': c.fill.fill_type, 'fill': color(c.fill.fgColor) if c.fill.fill_type else None,
            'h': c.alignment.horizontal, 'v': c.alignment.vertical,
            'border': [b.left.style, b.right.style, b.top.style, b.bottom.style],
            'borderColor': color(b.left.color),
        }
widths = {}
for d in ws.column_dimensions.values():
    if d.customWidth:
        for i in range(d.min, d.max + 1):
            widths[openpyxl.utils.get_column_letter(i)] = d.width
print(json.dumps({
    'sheets': wb.sheetnames, 'maxRow': ws.max_row, 'maxCol': ws.max_column,
    'merged': sorted(str(r) for r in ws.merged_cells.ranges),
    'heights': {str(k): v.height for k, v in ws.row_dimensions.items() if v.height is not None},
    'widths': widths, 'cells': cells,
}, ensure_ascii=False))
)PY";

// Each test gets its own temporary folder, which holds the workbook, the script and whatever else
// the test writes. Both helpers return a null JSON value on failure, so a test should check for
// that before looking into the cells.
class ExcelExporterTest : public ::testing::Test {
 protected:
  // The workbook as openpyxl reads it.
  json ReadBack(const std::string& bytes) {
    std::string book = dir.Write("book.xlsx", bytes);
    std::string script = dir.Write("dump.py", kDumpScript);
    // Error output joins the normal output, so a Python traceback ends up in the failure message
    // below.
    std::string cmd = std::string(kPython) + " " + script + " " + book + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return json();
    char buf[4096];
    // Appends by count, not as a C string. Reading to the end before pclose also keeps the script
    // from blocking on a full pipe.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int rc = pclose(p);
    EXPECT_EQ(rc, 0) << out;
    // Output of a failed script is a traceback and not JSON, so it is not parsed.
    return rc == 0 ? json::parse(out) : json();
  }

  json Export(ExcelExporter& e) {
    auto bytes = e.ExportToBytes();
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. The
    // error text is evaluated only when the check fails.
    EXPECT_TRUE(bytes) << bytes.error();
    return bytes ? ReadBack(*bytes) : json();
  }

  // Column widths as the workbook stores them carry the cell padding (15 is 15.71...).
  static void ExpectWidth(const json& book, const std::string& col, double width) {
    // Stops only this helper, not the calling test. It has to come first, since looking up a
    // missing key in a const JSON object is undefined.
    ASSERT_TRUE(book["widths"].contains(col)) << col;
    double w = book["widths"][col];
    // The accepted range is one unit wide: a requested 15 passes as 15.71 but not as 16.
    EXPECT_GE(w, width) << col;
    EXPECT_LT(w, width + 1) << col;
  }

  testing::TempDir dir;
};

// A record with a member of each kind the typed cells below check: integers, text, a floating
// number, a flag, a decimal, a date and a date with time.
struct Person {
  int64_t PersonId = 0;
  std::string UserName;
  std::string Phonenumber;
  int Age = 0;
  double Score = 0;
  bool Active = false;
  Decimal Salary;
  Date Hired;
  Datetime LastLogin;
  std::string Secret;
  std::string Note;
  static const dal::Fields<Person>& fields() {
    // Each entry gives the column name, the JSON name, the member, flags and, last, the export
    // tag. The tags vary on purpose: the phone number's has a semicolon and stray spaces, and the
    // age has a width that is not a number. The table is built on the first call and then shared.
    static const dal::Fields<Person> f{
        {"person_id", "personId", &Person::PersonId, dal::kKey, {}, "name=编号,width=10"},
        {"user_name", "userName", &Person::UserName, dal::kNone, {}, "name=用户账号,width=15"},
        {"phonenumber", "phonenumber", &Person::Phonenumber, dal::kNone, {}, " name = 手机号码 ; width = 22.5 "},
        {"age", "age", &Person::Age, dal::kNone, {}, "name=年龄,width=abc"},
        {"score", "score", &Person::Score, dal::kNone, {}, "name=得分"},
        {"active", "active", &Person::Active, dal::kNone, {}, "name=启用"},
        {"salary", "salary", &Person::Salary, dal::kNone, {}, "name=工资"},
        {"hired", "hired", &Person::Hired, dal::kNone, {}, "name=入职日期"},
        {"last_login", "lastLogin", &Person::LastLogin, dal::kNone, {}, "name=最后登录"},
        {"secret", "secret", &Person::Secret, dal::kNone, {}, "width=30"},  // no name: left out
        {"note", "note", &Person::Note},                                    // no tag: left out
    };
    return f;
  }
};

std::vector<Person> ThreePeople() {
  // Initialized by position, so the values must follow the order in which Person declares its
  // members.
  Person a{1,
           "admin",
           "13812345678",
           30,
           95.5,
           true,
           *Decimal::Parse("12345.67"),
           *Date::FromYmd(2024, 3, 1),
           *Datetime::FromFields(2024, 3, 1, 8, 30, 0),
           "x",
           "y"};
  Person zero;  // every field at its zero value
  zero.UserName = "zero";
  // Differs from the first record only in its number, so sheet row 4 can be told from row 2 by A4
  // alone.
  Person c = a;
  c.PersonId = 3;
  return {a, zero, c};
}

TEST_F(ExcelExporterTest, RecordsWithTagsAndStandardOptions) {
  ExcelExporter e = NewExcelExporter();
  e.SetFileName("用户数据");
  // ByField without an argument keeps zero values: the second record shows 0, false and "0".
  // PutExportField, used in a later test, leaves a zero decimal empty.
  e.SetRows(EachOf(ThreePeople()), ByField<Person>());
  ExportOptions o = StandardExportOptions();
  o.ColumnWidths = std::vector<double>(12, 20);  // the tag widths replace it, even a longer list
  e.SetOptions(o);
  // Must follow SetOptions. It reads the excluded names and the default width from Options and
  // stores the tag widths there, so options set afterwards would replace those widths.
  e.SetAutoHeadersFromStruct<Person>();
  EXPECT_EQ(e.Fields, (std::vector<std::string>{"PersonId", "UserName", "Phonenumber", "Age", "Score", "Active",
                                                "Salary", "Hired", "LastLogin"}));
  json book = Export(e);
  ASSERT_FALSE(book.is_null());

  EXPECT_EQ(book["sheets"], json({"Sheet1"}));
  // One header row and three records.
  EXPECT_EQ(book["maxRow"], 4);
  EXPECT_EQ(book["maxCol"], 9);
  EXPECT_EQ(book["merged"], json::array());
  const json& cells = book["cells"];

  const char* titles[] = {"编号", "用户账号", "手机号码", "年龄", "得分", "启用", "工资", "入职日期", "最后登录"};
  for (int k = 0; k < 9; ++k) {
    // Works for a single letter only; k = 8 reaches I, the last of the nine columns.
    const json& h = cells[std::string(1, char('A' + k)) + "1"];
    EXPECT_EQ(h["value"], titles[k]);
    EXPECT_EQ(h["type"], "s");
    EXPECT_TRUE(h["bold"]);
    EXPECT_EQ(h["size"], 12);
    EXPECT_EQ(h["color"], "FF000000");
    EXPECT_EQ(h["pattern"], "solid");
    // Colours read back with the alpha byte in front, so an opaque E7E7ED appears as FFE7E7ED.
    EXPECT_EQ(h["fill"], "FFE7E7ED");
    EXPECT_EQ(h["h"], "center");
    EXPECT_EQ(h["v"], "center");
    EXPECT_EQ(h["border"], json({"thin", "thin", "thin", "thin"}));
    EXPECT_EQ(h["borderColor"], "FF000000");
  }
  // A tenth header would mean that a member without a title had slipped in.
  EXPECT_FALSE(cells.contains("J1"));

  // Typed cells: numbers stay numbers, zero included; decimals and dates show as text.
  struct Cell {
    const char* ref;
    json value;
    const char* type;
  };
  // The phone number is text in the record and stays text. H3 and I3 come from unset dates: the
  // cells are empty, and openpyxl reports an empty cell as type n.
  const Cell typed[] = {
      {"A2", 1, "n"},
      {"B2", "admin", "s"},
      {"C2", "13812345678", "s"},
      {"D2", 30, "n"},
      {"E2", 95.5, "n"},
      {"F2", true, "b"},
      {"G2", "12345.67", "s"},
      {"H2", "2024-03-01", "s"},
      {"I2", "2024-03-01 08:30:00", "s"},
      {"A3", 0, "n"},
      {"D3", 0, "n"},
      {"E3", 0, "n"},
      {"F3", false, "b"},
      {"G3", "0", "s"},
      {"H3", nullptr, "n"},
      {"I3", nullptr, "n"},
      {"A4", 3, "n"},
  };
  for (const Cell& c : typed) {
    // The empty cells can be looked up too, because the script also lists cells that have only a
    // style.
    EXPECT_EQ(cells[c.ref]["value"], c.value) << c.ref;
    EXPECT_EQ(cells[c.ref]["type"], c.type) << c.ref;
  }

  // Stripes, data style and heights.
  for (const char* ref : {"A2", "I2", "A4", "I4"}) EXPECT_EQ(cells[ref]["fill"], "FFFFFFFF") << ref;
  // Striping counts data rows and starts with white, so sheet row 3, the second record, is the
  // grey one. H3 and I3 show that empty cells are filled as well.
  for (const char* ref : {"A3", "H3", "I3"}) EXPECT_EQ(cells[ref]["fill"], "FFF2F2F2") << ref;
  const json& d = cells["B2"];
  EXPECT_FALSE(d["bold"]);
  EXPECT_EQ(d["size"], 12);
  EXPECT_EQ(d["h"], "center");
  EXPECT_EQ(d["v"], "center");
  EXPECT_EQ(d["border"], json({"thin", "thin", "thin", "thin"}));
  EXPECT_EQ(d["borderColor"], "FFCCCCCC");
  // Keys are sheet rows: 20 for the header and 18 for each record.
  EXPECT_EQ(book["heights"], json({{"1", 20}, {"2", 18}, {"3", 18}, {"4", 18}}));

  // Tag widths; an unreadable or missing width takes DefaultColumnWidth.
  const std::pair<const char*, double> widths[] = {{"A", 10}, {"B", 15}, {"C", 22.5}, {"D", 15}, {"E", 15}, {"I", 15}};
  for (const auto& [col, w] : widths) ExpectWidth(book, col, w);
  // Exactly one width per column; nothing remains of the twelve set through the options.
  EXPECT_EQ(book["widths"].size(), 9u);
}

TEST_F(ExcelExporterTest, TagColumnsLeaveOutExcludedMemberNames) {
  ExcelExporter e;
  ExportOptions o = StandardExportOptions();
  // "userName" is the JSON name, so it excludes nothing and the UserName column stays.
  o.ExcludeFields = {"PersonId", "Score", "userName" /* member names only, exact */};
  o.DefaultColumnWidth = 9;
  e.SetOptions(o);
  e.SetAutoHeadersFromStruct<Person>();
  // Seven columns remain: 15 and 22.5 come from tags, and the other five take the default of 9,
  // the age because its width cannot be read.
  EXPECT_EQ(e.Options.ColumnWidths, (std::vector<double>{15, 22.5, 9, 9, 9, 9, 9}));
  // Replaces the options as a whole, widths and exclusions included. Headers and Fields are
  // separate members of the exporter, so they survive.
  e.SetOptions(StandardExportOptions());
  EXPECT_EQ(e.Headers,
            (std::vector<std::string>{"用户账号", "手机号码", "年龄", "启用", "工资", "入职日期", "最后登录"}));
  EXPECT_EQ(e.Fields,
            (std::vector<std::string>{"UserName", "Phonenumber", "Age", "Active", "Salary", "Hired", "LastLogin"}));
  EXPECT_TRUE(e.Options.ExcludeFields.empty());
}

TEST_F(ExcelExporterTest, MapRowsWith27ColumnsAndDefaultOptions) {
  std::vector<ExportColumn> columns;
  // 27 is the first count that needs a two-letter column, AA. Only the first width differs, which
  // would reveal widths shifted by one column.
  for (int k = 1; k <= 27; ++k)
    columns.push_back({"列" + std::to_string(k), "f" + std::to_string(k), k == 1 ? 20.0 : 15.0});
  ExportMapRow full, sparse;
  // Drops the leading f, so field "f27" holds "v27".
  for (const auto& c : columns) full[c.field] = "v" + c.field.substr(1);
  sparse["f2"] = dal::Value();  // present but none; f1 missing
  sparse["f27"] = int64_t(27);

  // No SetOptions here, so the sheet shows what the exporter does by itself.
  ExcelExporter e;
  e.SetColumns(columns);
  e.SetRows(EachOf(std::vector<ExportMapRow>{full, sparse, full}), ByKey());
  json book = Export(e);
  ASSERT_FALSE(book.is_null());
  const json& cells = book["cells"];

  EXPECT_EQ(book["maxCol"], 27);
  EXPECT_EQ(cells["AA1"]["value"], "列27");
  EXPECT_EQ(cells["AA2"]["value"], "v27");
  // The integer stays a number in a column whose other values are text.
  EXPECT_EQ(cells["AA3"]["value"], 27);
  EXPECT_FALSE(cells.contains("AB1"));
  EXPECT_FALSE(cells.contains("AB2"));

  // Missing keys and none values are empty cells that still carry the row's style.
  for (const char* ref : {"A3", "B3"}) {
    EXPECT_TRUE(cells[ref]["value"].is_null()) << ref;
    EXPECT_EQ(cells[ref]["fill"], "FFFFFFFF") << ref;
  }

  // The defaults of a new exporter: no striping, left-aligned size-10 data, header fill.
  for (const char* ref : {"AA2", "AA3", "AA4"}) EXPECT_EQ(cells[ref]["fill"], "FFFFFFFF") << ref;
  EXPECT_EQ(cells["A1"]["fill"], "FF366092");
  EXPECT_EQ(cells["A1"]["color"], "FFFFFFFF");
  EXPECT_EQ(cells["AA1"]["fill"], "FF366092");
  EXPECT_EQ(cells["A2"]["h"], "left");
  EXPECT_EQ(cells["A2"]["v"], "center");
  EXPECT_EQ(cells["A2"]["size"], 10);
  // The header takes 25 and the data rows 20, against 20 and 18 with the standard options.
  EXPECT_EQ(book["heights"], json({{"1", 25}, {"2", 20}, {"3", 20}, {"4", 20}}));
  EXPECT_EQ(e.Options.DataAlignH, "left");  // the export filled the defaults in

  ExpectWidth(book, "A", 20);
  for (const char* col : {"B", "Z", "AA"}) ExpectWidth(book, col, 15);
  EXPECT_EQ(book["widths"].size(), 27u);
}

TEST_F(ExcelExporterTest, EmptyListGivesTheHeaderRowOnly) {
  ExcelExporter e;
  e.SetOptions(StandardExportOptions());
  e.SetColumns({{"名称", "name"}, {"备注", "note"}});
  // A source that yields no rows is valid and gives a workbook. A source that was never set is an
  // error, as the error cases further down show.
  e.SetRows(EachOf(std::vector<ExportMapRow>{}), ByKey());
  json book = Export(e);
  EXPECT_EQ(book["maxRow"], 1);
  EXPECT_EQ(book["cells"]["B1"]["value"], "备注");
  // Two header cells and nothing else: no styled but empty data row follows.
  EXPECT_EQ(book["cells"].size(), 2u);
}

// Title and watermark each take a row above the header, so here the header is in row 3 and the
// data starts in row 4.
TEST_F(ExcelExporterTest, TitleWatermarkRedTitlesAndMaskedCells) {
  ExcelExporter e;
  e.Title = "用户列表";
  e.Options.WatermarkText = "内部资料";
  // "absent" matches no column and must not make the export fail.
  e.Options.RedFontFields = {"name", "absent"};
  e.Options.MaskFields = {"name", "phone", "idcard", "note"};
  e.SetColumns({{"姓名", "name"}, {"手机", "phone"}, {"身份证", "idcard"}, {"备注", "note"}});
  e.SetRows(EachOf(std::vector<ExportMapRow>{
                {{"name", "王小明"}, {"phone", int64_t(12345)}, {"idcard", "11010519491231002X"}, {"note", ""}},
                {{"name", "张三"}, {"phone", "13812345678"}, {"idcard", dal::Value()}, {"note", "ab"}},
            }),
            ByKey());
  json book = Export(e);
  ASSERT_FALSE(book.is_null());
  const json& cells = book["cells"];

  // Both rows are merged across all four columns, A to D.
  EXPECT_EQ(book["merged"], json({"A1:D1", "A2:D2"}));
  EXPECT_EQ(book["heights"], json({{"1", 37.5}, {"2", 30}, {"3", 25}, {"4", 20}, {"5", 20}}));
  EXPECT_EQ(cells["A1"]["value"], "用户列表");
  EXPECT_TRUE(cells["A1"]["bold"]);
  // 14.4 has no exact binary form, so it is compared with a small tolerance.
  EXPECT_DOUBLE_EQ(cells["A1"]["size"].get<double>(), 14.4);
  EXPECT_EQ(cells["A1"]["h"], "center");
  EXPECT_EQ(cells["A2"]["value"], "内部资料");
  EXPECT_EQ(cells["A2"]["color"], "FFFF0000");
  EXPECT_EQ(cells["A2"]["size"], 16);

  EXPECT_EQ(cells["A3"]["value"], "姓名");
  EXPECT_EQ(cells["A3"]["color"], "FFFF0000");
  EXPECT_EQ(cells["A3"]["fill"], "FF366092");
  EXPECT_EQ(cells["B3"]["color"], "FFFFFFFF");

  // Masking counts characters and not bytes: 张三 is six bytes but two characters, and it stays
  // whole like "ab". The 18-character number keeps three in front and two behind with 13 stars
  // between. The 11-digit phone number gets only four stars, so the length is not always kept.
  // Empty values stay empty.
  const std::pair<const char*, json> masked[] = {
      {"A4", "王***明"}, {"B4", "1***5"}, {"C4", "110*************2X"},
      {"D4", nullptr},   {"A5", "张三"},  {"B5", "138****78"},
      {"C5", nullptr},   {"D5", "ab"},
  };
  for (const auto& [ref, value] : masked) EXPECT_EQ(cells[ref]["value"], value) << ref;
  EXPECT_EQ(cells["B4"]["type"], "s");  // a masked number is text
}

TEST_F(ExcelExporterTest, RowSourceStreamsRowsOfAQuery) {
  std::string path = dir.Write("rows.db", "");
  dal::Database db;
  ASSERT_TRUE(db.Open(path));
  ASSERT_TRUE(db.Run([](dal::Conn& c) -> Status {
    // The statements run in order, and the first failure is returned from Run, which fails the
    // assertion around it.
    for (const char* sql : {"CREATE TABLE t (id INTEGER, name TEXT, ratio REAL, note TEXT)",
                            "INSERT INTO t VALUES (1, '甲', 0.25, NULL), (2, '乙', 3, 'x'), (3, '丙', NULL, '')"})
      if (auto r = c.Exec(sql); !r) return r.status();
    return Status::Ok();
  }));

  ExcelExporter e;
  e.SetOptions(StandardExportOptions());
  e.SetColumns({{"编号", "id"}, {"名称", "name"}, {"比例", "ratio"}, {"备注", "note"}, {"无此列", "missing"}});
  // Turns a field name into the function that fills that column's cell from a row.
  ColumnOf<dal::Row> byName = [](const std::string& field) -> PutColumn<dal::Row> {
    // The name is captured by value, because the returned function is used after this call has
    // ended. Get finds no column called "missing", and its cells stay empty.
    return [field](const dal::Row& row, dal::Value& cell) { cell = row.Get(field); };
  };
  // The query runs during the export, not here. The lambda holds db by reference, so the database
  // must stay open until the workbook is written.
  e.SetRows<dal::Row>(
      [&](const std::function<Status(const dal::Row&)>& onRow) {
        // Returning the status lets a failed query, or a row that could not be written, end the
        // export with its error.
        return db.Run([&](dal::Conn& c) { return c.Each("SELECT * FROM t ORDER BY id", {}, onRow); });
      },
      byName);
  json book = Export(e);
  ASSERT_FALSE(book.is_null());
  const json& cells = book["cells"];
  EXPECT_EQ(book["maxRow"], 4);
  const std::pair<const char*, json> expected[] = {
      {"A2", 1}, {"B2", "甲"}, {"C2", 0.25}, {"D2", nullptr}, {"E2", nullptr}, {"A3", 2},
      {"C3", 3}, {"D3", "x"},  {"A4", 3},    {"C4", nullptr}, {"D4", nullptr},
  };
  // NULL in row 2 and the empty text in row 4 both read back as no value.
  for (const auto& [ref, value] : expected) EXPECT_EQ(cells[ref]["value"], value) << ref;
  EXPECT_EQ(cells["E2"]["fill"], "FFFFFFFF");
  EXPECT_EQ(cells["E3"]["fill"], "FFF2F2F2");
}

TEST_F(ExcelExporterTest, RecordSourceKeepsTheOrderOverManyRows) {
  const int64_t n = 1500;  // several batches of rows between reading and writing
  ExcelExporter e;
  e.SetOptions(StandardExportOptions());
  // The fields mix column names such as person_id with a JSON name, userName; both find their
  // member. "missing" finds none and gives a styled but empty column.
  e.SetColumns(
      {{"编号", "person_id"}, {"账号", "userName"}, {"工资", "salary"}, {"入职日期", "hired"}, {"无此列", "missing"}});
  // The lambda can use n without a capture because n is a constant with a constant initializer.
  e.SetRows<Person>(
      [](const std::function<Status(const Person&)>& onRecord) {
        for (int64_t i = 1; i <= n; ++i) {
          // The record lives for one turn of the loop only, so a batch that kept references
          // instead of values would show up as wrong cells.
          Person p;
          p.PersonId = i;
          // The three conditions have periods 3, 2 and 5, so filled and empty cells meet in every
          // combination. A row that took a value from its neighbour would be noticed.
          p.UserName = i % 3 ? "用户" + std::to_string(i) : "";
          if (i % 2) p.Salary = *Decimal::Parse(std::to_string(i) + ".50");
          // The day runs from 1 to 28, so the date is valid.
          if (i % 5) p.Hired = *Date::FromYmd(2024, 1, 1 + int(i % 28));
          // A source should stop at the first failed status and pass it on, so that no further
          // records are read in vain.
          if (auto s = onRecord(p); !s) return s;
        }
        return Status::Ok();
      },
      ByField<Person>(PutExportField<Person>));
  json book = Export(e);
  ASSERT_FALSE(book.is_null());
  const json& cells = book["cells"];
  EXPECT_EQ(book["maxRow"], n + 1);
  for (int64_t i = 1; i <= n; ++i) {
    const std::string row = std::to_string(i + 1);
    // Fatal, so that a lost or swapped row is reported once and not for each row after it.
    ASSERT_EQ(cells["A" + row]["value"], i) << row;
    EXPECT_EQ(cells["B" + row]["value"], i % 3 ? json("用户" + std::to_string(i)) : json()) << row;
    // The decimal loses its trailing zero: 7.50 is written as 7.5. An unset salary is an empty
    // cell here, because of PutExportField.
    EXPECT_EQ(cells["C" + row]["value"], i % 2 ? json(std::to_string(i) + ".5") : json()) << row;
    EXPECT_EQ(cells["D" + row]["value"], i % 5 ? json(Date::FromYmd(2024, 1, 1 + int(i % 28))->Format()) : json())
        << row;
    EXPECT_EQ(cells["E" + row]["value"], nullptr) << row;
    // Record i is in sheet row i + 1, so odd records are the white ones. The stripes must not
    // start over between batches.
    EXPECT_EQ(cells["E" + row]["fill"], i % 2 ? "FFFFFFFF" : "FFF2F2F2") << row;
  }
}

TEST_F(ExcelExporterTest, NonFiniteNumbersAreWrittenAsText) {
  ExcelExporter e;
  e.SetColumns({{"a", "a"}, {"b", "b"}, {"c", "c"}});
  // HUGE_VAL is positive infinity. The ordinary 1.5 beside the two shows that only they become
  // text.
  e.SetRows(EachOf(std::vector<ExportMapRow>{{{"a", std::nan("")}, {"b", HUGE_VAL}, {"c", 1.5}}}), ByKey());
  json book = Export(e);
  ASSERT_FALSE(book.is_null());  // a NaN written as a number would make the file unreadable
  EXPECT_EQ(book["cells"]["A2"]["type"], "s");
  EXPECT_EQ(book["cells"]["B2"]["type"], "s");
  EXPECT_EQ(book["cells"]["C2"]["value"], 1.5);
}

TEST_F(ExcelExporterTest, ATextOverTheCellLimitIsCutThereNotTheWholeExport) {
  std::string wide;  // 32,767 characters of three bytes, then more
  // 98,301 bytes but 32,767 characters. A limit counted in bytes would cut this text to a third.
  for (int i = 0; i < 32767; ++i) wide += "字";
  ExcelExporter e;
  e.SetColumns({{"a", "a"}, {"b", "b"}, {"c", "c"}});
  e.SetRows(EachOf(std::vector<ExportMapRow>{{{"a", wide + "尾巴"}, {"b", std::string(1000000, 'x')}, {"c", wide}}}),
            ByKey());
  json book = Export(e);
  ASSERT_FALSE(book.is_null());
  EXPECT_EQ(book["cells"]["A2"]["value"], wide);
  // With one byte per character the cut falls at the same count.
  EXPECT_EQ(book["cells"]["B2"]["value"], std::string(32767, 'x'));
  EXPECT_EQ(book["cells"]["C2"]["value"], wide);  // at the limit: whole
}

// Points the system temporary folder at a folder of the test while it lives.
class ScopedTmpDir {
 public:
  explicit ScopedTmpDir(const std::string& dir) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    // The 1 makes setenv replace a value that is already there.
    setenv("TMPDIR", dir.c_str(), 1);
  }
  // Restores the earlier state exactly: a variable that was not set before is removed, not left
  // empty.
  ~ScopedTmpDir() { old_ ? setenv("TMPDIR", old_->c_str(), 1) : unsetenv("TMPDIR"); }

 private:
  // Empty means that the variable was not set, which differs from being set to an empty text.
  std::optional<std::string> old_;
};

TEST_F(ExcelExporterTest, ErrorsLeaveNoFileBehind) {
  // A long text is cut to its cell, so a data row fails only past the sheet's last row.
  constexpr int64_t kSheetRows = 1048575;  // below the header
  // Record n goes to sheet row n + 1, so record 1,048,576 is the first that does not fit; it would
  // be row 1,048,577.
  const std::string kPastTheLastRow = "写入单元格 A1048577 失败: Worksheet row or column index out of range.";
  std::string tmp = dir / "tmp";
  std::filesystem::create_directories(tmp);
  // Exports put their temporary files into this folder from here on, so looking for leftovers
  // means checking that it is empty.
  ScopedTmpDir scoped(tmp);

  // Sets up an exporter that would succeed; a case then spoils one thing, so the error has a
  // single cause.
  auto withRows = [](ExcelExporter& e) {
    e.SetColumns({{"名称", "name"}});
    e.SetRows(EachOf(std::vector<ExportMapRow>{{{"name", "甲"}}}), ByKey());
  };
  struct Case {
    const char* what;
    std::function<void(ExcelExporter&)> setUp;
    std::string error;
  };
  const Case cases[] = {
      {"no data",
       [](ExcelExporter& e) {
         e.SetColumns({{"名称", "name"}});
       },
       "数据不能为空"},
      {"unset source",
       [&](ExcelExporter& e) {
         withRows(e);
         // Replaces the good source with an empty function, which counts as having no data.
         e.SetRows<ExportMapRow>(nullptr, ByKey());
       },
       "数据不能为空"},
      {"no headers",
       [&](ExcelExporter& e) {
         withRows(e);
         e.Headers.clear();
       },
       "表头或字段名不能为空"},
      {"no fields",
       [&](ExcelExporter& e) {
         withRows(e);
         e.Fields.clear();
       },
       "表头或字段名不能为空"},
      {"bad colour",
       [&](ExcelExporter& e) {
         withRows(e);
         e.Options.HeaderBgColor = "red";
       },
       "无效的颜色：red"},
      {"bad alignment",
       [&](ExcelExporter& e) {
         withRows(e);
         e.Options.DataAlignH = "middle";
       },
       "不支持的水平对齐方式：middle"},
      {"bad sheet name",
       [&](ExcelExporter& e) {
         withRows(e);
         e.SheetName = "a/b";
       },
       "工作表名称无效：a/b"},
      {"source fails",
       [](ExcelExporter& e) {
         e.SetColumns({{"名称", "name"}});
         e.SetRows<ExportCells>(
             [](const std::function<Status(const ExportCells&)>& onRow) -> Status {
               // One row is accepted before the source fails, so the error arrives when writing
               // has already begun.
               if (auto s = onRow({"甲"}); !s) return s;
               return Status::Error("读取数据失败");
             },
             ByPosition({"name"}));
       },
       "读取数据失败"},
  };
  // `count` records, then a failed read.
  auto manyPeople = [](int64_t count, int64_t* handed) {
    // The count is copied, while handed points to a counter outside that the test reads after the
    // export.
    return [count, handed](const std::function<Status(const Person&)>& onRecord) -> Status {
      for (int64_t i = 1; i <= count; ++i) {
        Person p;
        p.PersonId = i;
        p.UserName = "甲";
        // Counted before the call, so the record that is refused is included.
        ++*handed;
        if (auto s = onRecord(p); !s) return s;
      }
      return Status::Error("读取数据失败");
    };
  };
  int64_t handed = 0;
  const Case records[] = {
      {"source ignores a failed row",
       [&](ExcelExporter& e) {
         e.SetColumns({{"名称", "name"}});
         e.SetRows<ExportCells>(
             [](const std::function<Status(const ExportCells&)>& onRow) -> Status {
               const ExportCells first{"甲"}, last{"乙"};
               // Hands over 1,048,576 rows, one more than fit, and drops each status. The source
               // then adds another row and reports success, so the exporter has to remember the
               // failure by itself.
               for (int64_t i = 0; i <= kSheetRows; ++i) (void)onRow(first);
               (void)onRow(last);
               return Status::Ok();
             },
             ByPosition({"name"}));
       },
       kPastTheLastRow},
      {"record source fails",
       [&](ExcelExporter& e) {
         e.SetColumns({{"编号", "person_id"}, {"账号", "user_name"}});
         // The rows before the failure are all good; the error has to be the source's own.
         e.SetRows<Person>(manyPeople(300, &handed), ByField<Person>(PutExportField<Person>));
       },
       "读取数据失败"},
      {"a record past the sheet's last row cannot be written",
       [&](ExcelExporter& e) {
         e.SetColumns({{"编号", "person_id"}, {"账号", "user_name"}});
         // The source would end with its own error after all its records. Expecting the write
         // error instead shows that it was stopped on the way.
         e.SetRows<Person>(manyPeople(kSheetRows + 100000, &handed), ByField<Person>(PutExportField<Person>));
       },
       kPastTheLastRow},
  };
  for (const Case& c : records) {
    ExcelExporter e;
    c.setUp(e);
    // Each case counts from zero; after the loop the counter holds the last case's number.
    handed = 0;
    auto bytes = e.ExportToBytes();
    ASSERT_FALSE(bytes) << c.what;
    EXPECT_EQ(bytes.error(), c.error) << c.what;
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << c.what;
  }
  // Reads the count of the last case, so that case must stay last. The margin of 5000 leaves room
  // for records taken in before a failed write is reported back.
  EXPECT_LT(handed, kSheetRows + 5000) << "the source goes on after the failed row";

  for (const Case& c : cases) {
    ExcelExporter e;
    c.setUp(e);
    // Each broken setup goes through both ways out, first as bytes and then as a download, and
    // must give the same message.
    auto bytes = e.ExportToBytes();
    ASSERT_FALSE(bytes) << c.what;
    EXPECT_EQ(bytes.error(), c.error) << c.what;

    http::Response reply;
    auto s = e.ExportAndDownload(reply);
    EXPECT_EQ(s.message(), c.error) << c.what;
    // A failed download leaves the reply untouched, so a handler can still send a JSON error in
    // it.
    EXPECT_TRUE(reply.headers.empty()) << c.what;
    EXPECT_TRUE(reply.bodyFile.empty()) << c.what;
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << c.what;
  }

  ExcelExporter e;
  withRows(e);
  // The exporter is valid here; only the target folder is missing, so the failure comes from
  // writing the file.
  auto s = e.ExportToFile(dir / "missing-folder/out.xlsx");
  // rfind with position 0 tests for a prefix. The rest of the message is left open.
  EXPECT_EQ(s.message().rfind("写入Excel缓冲区失败: ", 0), 0u) << s.message();
  EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder/out.xlsx"));
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

// An export handler as the routes have them: the download, or the envelope with the error.
http::HandlerFunc ExportHandler(const std::vector<ExportMapRow>& rows, const std::string& fileName) {
  // Rows and name are copied, because the handler runs long after the temporaries passed to
  // ExportHandler are gone.
  return [rows, fileName](http::Context& ctx) {
    ExcelExporter e = NewExcelExporter();
    e.SetFileName(fileName);
    e.SetOptions(StandardExportOptions());
    e.SetColumns({{"名称", "name"}});
    // Without rows the source stays unset, which leads to the "no data" error; an empty list would
    // give a workbook with only a header.
    if (!rows.empty()) e.SetRows(EachOf(rows), ByKey());
    if (auto s = e.ExportAndDownload(ctx.writer()); !s) response::NewError().SetMsg(s.message()).Json(ctx);
  };
}

TEST_F(ExcelExporterTest, DownloadThroughTheEngine) {
  http::Engine engine;
  engine.GET("/api/export", ExportHandler({{{"name", "甲"}}}, "用户数据_1700000000000"));
  engine.GET("/api/evil", ExportHandler({{{"name", "甲"}}}, "a\"b\r\nX-Evil: 1\\c"));
  engine.GET("/api/empty", ExportHandler({}, "x"));

  http::Response reply = engine.Handle(http::testing::MakeRequest("GET", "/api/export"));
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.HeaderValue("Content-Type"), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
  EXPECT_EQ(reply.HeaderValue("Content-Disposition"), "attachment; filename=\"用户数据_1700000000000.xlsx\"");
  EXPECT_EQ(reply.HeaderValue("Access-Control-Expose-Headers"), "Content-Disposition");
  // The workbook is not in the body: the reply names a file and asks for its deletion once it has
  // been sent.
  EXPECT_TRUE(reply.body.empty());
  EXPECT_TRUE(reply.deleteFileAfter);
  ASSERT_TRUE(std::filesystem::exists(reply.bodyFile));
  std::ifstream in(reply.bodyFile, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Handle only builds the reply and sends nothing, so the test removes the file itself, after
  // reading it.
  std::filesystem::remove(reply.bodyFile);
  EXPECT_EQ(ReadBack(bytes)["cells"]["A2"]["value"], "甲");

  // A name cannot end the quoted text or start another header.
  http::Response evil = engine.Handle(http::testing::MakeRequest("GET", "/api/evil"));
  std::filesystem::remove(evil.bodyFile);
  // The quote, the carriage return, the line feed and the backslash each become one underscore,
  // hence the two in a row after b.
  EXPECT_EQ(evil.HeaderValue("Content-Disposition"), "attachment; filename=\"a_b__X-Evil: 1_c.xlsx\"");

  http::Response failed = engine.Handle(http::testing::MakeRequest("GET", "/api/empty"));
  // The HTTP status stays 200; the failure shows only in the code of the JSON envelope.
  EXPECT_EQ(failed.status, 200);
  EXPECT_TRUE(failed.bodyFile.empty());
  EXPECT_EQ(failed.HeaderValue("Content-Disposition"), "");
  EXPECT_EQ(json::parse(failed.body), json({{"code", 500}, {"msg", "数据不能为空"}}));
}

TEST_F(ExcelExporterTest, DownloadStraightIntoAReply) {
  ExcelExporter e;
  e.SetFileName("合同数据");
  e.SetColumns({{"名称", "name"}});
  e.SetRows(EachOf(std::vector<ExportMapRow>{{{"name", "甲"}}}), ByKey());
  http::Response reply;
  // The reply starts with a type and a body, as if something had written to it before. The
  // download must replace both.
  reply.SetHeader("Content-Type", "application/json");
  reply.body = "{}";
  ASSERT_TRUE(e.ExportAndDownload(reply));
  std::filesystem::remove(reply.bodyFile);
  // Three and not four: the new Content-Type takes the place of the old one.
  EXPECT_EQ(reply.headers.size(), 3u);
  EXPECT_EQ(reply.HeaderValue("Content-Type"), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
  EXPECT_EQ(reply.HeaderValue("Content-Disposition"), "attachment; filename=\"合同数据.xlsx\"");
  EXPECT_TRUE(reply.body.empty());
  EXPECT_TRUE(reply.deleteFileAfter);
}

TEST(ExportFileNameTest, PrefixAndMillisecondsSince1970) {
  auto now = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  // Reading the clock before and after the call brackets the time in the name, so no exact value
  // is needed.
  int64_t before = now();
  std::string name = ExportFileName("用户数据");
  int64_t after = now();
  std::smatch m;
  // Thirteen digits fit milliseconds from the year 2001 until 2286. The matches point into name,
  // so it must outlive m.
  ASSERT_TRUE(std::regex_match(name, m, std::regex("用户数据_([0-9]{13})"))) << name;
  int64_t ms = std::stoll(m[1]);
  EXPECT_GE(ms, before);
  EXPECT_LE(ms, after);
}

}  // namespace
}  // namespace cv::utils
