/*
 * Checks how sheet rows become records. A record type lists tags paired with member pointers, a
 * tag names its column by title or by index, and ImportExcel takes the titles from one row and
 * makes a record from each row after it. BookBytes writes the workbook with libxlsxwriter and
 * hands its bytes to Workbook::Open. The last test parses tags alone, where the limits and
 * defaults of an index can be seen.
 */
#include "common/excel/import_excel.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <fstream>

#include "support/temp_dir.h"

namespace cv::excel {
namespace {

// Number starts at -7 so that a field left alone can be told from one set to 0.
struct Pair {
  std::string First;
  std::string Second;
  int64_t Number = -7;
  bool Flag = false;
  static const ImportFields<Pair>& importFields() {
    static const ImportFields<Pair> f{{"name:甲;", &Pair::First},
                                      {"name:乙;", &Pair::Second},
                                      {"name:数;replace:42_四十二,0_42;", &Pair::Number},
                                      {"index:3;", &Pair::Flag}};
    return f;
  }
};

struct Far {
  std::string Text = "unset";
  static const ImportFields<Far>& importFields() {
    static const ImportFields<Far> f{{"index:200;", &Far::Text}};
    return f;
  }
};

struct Broken {
  std::string Text;
  static const ImportFields<Broken>& importFields() {
    static const ImportFields<Broken> f{{"title=甲", &Broken::Text}};
    return f;
  }
};

// A workbook with the given rows in its first sheet, as bytes.
std::string BookBytes(const std::vector<std::vector<std::string>>& rows, const testing::TempDir& dir) {
  std::string path = dir / "book.xlsx";
  lxw_workbook* wb = workbook_new(path.c_str());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "导入");
  // Empty texts write no cell, so an empty inner list leaves a gap in the sheet that the reader
  // has to fill with an empty row.
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty()) worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), rows[r][c].c_str(), nullptr);
  // Closing writes the file and frees the workbook, so the read has to come after it.
  workbook_close(wb);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ImportExcelTest, FieldsReadTheColumnOfTheirTitle) {
  testing::TempDir dir;
  auto wb = Workbook::Open(BookBytes({{"乙", "甲", "数", "旗"},
                                      {"b1", "a1", "四十二", "TRUE"},
                                      {},
                                      {"b3", "a3", "x", "1"},
                                      {"b4", "a4", "99999999999999999999"}},
                                     dir));
  ASSERT_TRUE(wb) << wb.error();
  std::vector<Pair> rows;
  ASSERT_TRUE(ImportExcel(*wb, rows, 0, 1));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].First, "a1");
  EXPECT_EQ(rows[0].Second, "b1");
  EXPECT_EQ(rows[0].Number, 0);  // replacements apply in turn: 四十二 → 42 → 0
  EXPECT_TRUE(rows[0].Flag);
  // An empty row still gives a record; cells it lacks leave the fields unset.
  EXPECT_EQ(rows[1].First, "");
  EXPECT_EQ(rows[1].Number, -7);
  EXPECT_FALSE(rows[1].Flag);
  // The cell is there but is no number, which gives 0 and not the untouched -7.
  EXPECT_EQ(rows[2].Number, 0);
  EXPECT_TRUE(rows[2].Flag);
  // The text is larger than an int64_t can hold and ends at its maximum instead of wrapping.
  EXPECT_EQ(rows[3].Number, INT64_MAX);
  EXPECT_FALSE(rows[3].Flag);  // index 3 lies past the row's cells
}

TEST(ImportExcelTest, MissingTitlesIndexBoundsAndBadTags) {
  testing::TempDir dir;
  auto wb = Workbook::Open(BookBytes({{"甲"}, {"a"}}, dir));
  ASSERT_TRUE(wb);

  std::vector<Pair> pairs;
  ASSERT_TRUE(ImportExcel(*wb, pairs, 0, 1));
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].First, "a");
  EXPECT_EQ(pairs[0].Second, "");  // no such title: the empty text
  // A missing title supplies an empty text that is converted, so -7 is overwritten here, unlike a
  // cell missing from a row.
  EXPECT_EQ(pairs[0].Number, 0);

  std::vector<Far> far;
  ASSERT_TRUE(ImportExcel(*wb, far, 0, 1));
  EXPECT_EQ(far[0].Text, "unset");  // index 200 reads as 127, beyond the row

  std::vector<Broken> broken;
  EXPECT_EQ(ImportExcel(*wb, broken, 0, 1).message(), "未匹配到值");

  auto titleOnly = Workbook::Open(BookBytes({{"甲", "乙"}}, dir));
  std::vector<Pair> none;
  ASSERT_TRUE(ImportExcel(*titleOnly, none, 0, 1));
  EXPECT_TRUE(none.empty());

  EXPECT_EQ(importData(*wb, none, "Sheet9", 0, 1).message(), "Sheet9工作表不存在");
}

TEST(ExcelTagTest, ItemsSetEveryFieldTheirKeyNames) {
  struct Case {
    std::string text;
    std::string name;
    int index;
    std::string replace;
  } cases[] = {
      {"name:货币类型;", "货币类型", -1, ""},
      {"name:index;", "index", 0, ""},
      {"index:200;", "", 127, ""},
      {"index:-300;", "", -128, ""},
      {"index:x;width:9;", "", 0, ""},
      {"junk name:甲; index:;replace:是_1,否_0;", "甲", -1, "是_1,否_0"},
  };
  // An index is held to the range -128 to 127, text that is no number gives 0, and an empty value
  // leaves -1. In name:index; the word index also matches as a key, so Index becomes 0 beside the
  // name.
  for (const auto& c : cases) {
    model::ExcelTag tag;
    ASSERT_TRUE(tag.GetTag(c.text)) << c.text;
    EXPECT_EQ(tag.Name, c.name) << c.text;
    EXPECT_EQ(tag.Index, c.index) << c.text;
    EXPECT_EQ(tag.Replace, c.replace) << c.text;
  }
  model::ExcelTag tag;
  EXPECT_EQ(tag.GetTag("name=甲").message(), "未匹配到值");
  // The closing semicolon is required: without it the item does not match.
  EXPECT_EQ(tag.GetTag("name:甲").message(), "未匹配到值");
}

}  // namespace
}  // namespace cv::excel
