/*
 * Checks the partner workbook in both directions: what export and template downloads contain once
 * openpyxl opens them, and how uploaded sheets are read, refused or stored. Export and Import wrap
 * the two HTTP calls, and ImportRows builds the sheet to upload from plain rows. Import either
 * stores every row or none, and lists all row errors in one message. The last test feeds an export
 * back to the import, so titles and cell formats must agree on both sides.
 */
#include "app/api_fixture.h"
#include "app/controller/files/workbook_layout.h"
#include "app/controller/system/workbook_files.h"
#include "framework/http/test_requests.h"

namespace cv::controller::files {
namespace {

using nlohmann::json;
using Rows = std::vector<std::vector<std::string>>;

// The order is that of the exported columns. Import looks columns up by title instead, so its
// sheets may order them differently or leave optional ones out.
const std::vector<std::string> kTitles{"单位编号", "单位名称", "拼音简码",         "单位分类", "联系人",
                                       "联系电话", "手机号码", "传真号码",         "联系地址", "电子邮件",
                                       "银行账号", "法人代表", "统一社会信用代码", "备注"};

class PartnerWorkbookTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }

  http::Response Export(const std::string& form) {
    return Call("POST", "/api/files/partnerManagement/export", form,
                {{"Content-Type", "application/x-www-form-urlencoded"}});
  }
  // Builds the multipart body by hand. The XyZ marker must match the boundary in kMultipartType,
  // and the blank line before the bytes and the line break after them are part of the format.
  json Import(const std::string& bytes) {
    std::string body =
        "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"p.xlsx\"\r\nContent-Type: "
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\r\n\r\n" +
        bytes + "\r\n--XyZ--\r\n";
    return CallJson("POST", "/api/files/partnerManagement/importData", body, {http::testing::kMultipartType});
  }
  json ImportRows(const Rows& rows) { return Import(testing::WriteWorkbook(dir_ / "upload.xlsx", rows)); }
  static int64_t Partners() { return Number("SELECT count(*) FROM partner_management"); }
  static json Fails(const std::string& msg) { return {{"code", 500}, {"msg", msg}}; }
};

TEST_F(PartnerWorkbookTest, ExportsTheFourteenColumnsAndTheTemplate) {
  Exec(
      "INSERT INTO partner_management (dwbh, dwmc, flmc, remarks) VALUES ('001', '甲', '供货商', 'r'), "
      "('002', '乙', '客户', ''), ('003', '丙', '供货商/原材料', '')");
  auto book =
      testing::WorkbookLayout(testing::DownloadBytes(Export("pageNum=1&pageSize=10&flmc=%E4%BE%9B%E8%B4%A7%E5%95%86")),
                              dir_ / "export.xlsx");  // 供货商 and below
  ASSERT_TRUE(book.is_object()) << "openpyxl cannot open the download";
  EXPECT_EQ(book["rows"][0], json(kTitles));
  EXPECT_EQ(book["widths"], json::parse("[15,30,15,22,15,15,15,15,30,22,22,15,22,30]"));
  // Red marks titles in the template only; a data export has none.
  EXPECT_EQ(book["red"], json::array());
  ASSERT_EQ(book["rows"].size(), 3u);
  EXPECT_EQ(book["rows"][1][0], "001");
  EXPECT_EQ(book["rows"][1][13], "r");
  EXPECT_EQ(book["rows"][2][3], "供货商/原材料");
  // Row counts from here on include the header: one selected partner makes 2, and "all" makes 4
  // because it overrides the page size of 1.
  EXPECT_EQ(testing::DownloadRows(Export("selections=2"), dir_ / "one.xlsx").size(), 2u);
  EXPECT_EQ(testing::DownloadRows(Export("selections=all&pageNum=1&pageSize=1"), dir_ / "all.xlsx").size(), 4u);
  EXPECT_EQ(testing::DownloadRows(Export("pageNum=1&pageSize=1"), dir_ / "page.xlsx").size(), 2u);
  EXPECT_EQ(testing::DownloadRows(Export("dwmc="), dir_ / "unpaged.xlsx").size(), 1u);  // a page of no size
  // No match still yields a workbook that opens, holding just the header.
  auto none = testing::DownloadRows(Export("dwbh=nobody"), dir_ / "none.xlsx");
  ASSERT_EQ(none.size(), 1u);

  // The filter matches no partner, yet the sample rows come: a template does not depend on the
  // stored data.
  auto reply = Export("isTemplate=true&dwbh=nobody");
  EXPECT_EQ(reply.HeaderValue("Content-Disposition").rfind("attachment; filename=\"partnerManagement_", 0), 0u);
  auto tpl = testing::WorkbookLayout(testing::DownloadBytes(reply), dir_ / "template.xlsx");
  EXPECT_EQ(tpl["rows"][0], json(kTitles));
  // These two are the columns an import cannot do without.
  EXPECT_EQ(tpl["red"], json::parse(R"(["单位编号","单位名称"])"));
  ASSERT_EQ(tpl["rows"].size(), 3u);
  EXPECT_EQ(tpl["rows"][1][0], "0001");
  EXPECT_EQ(tpl["rows"][1][1], "示例供应商公司");
  EXPECT_EQ(tpl["rows"][1][13], "这是一个测试数据");
  // openpyxl reads a cell without a value as None, which arrives here as null.
  EXPECT_EQ(tpl["rows"][2],
            json::parse(R"(["0002","示例客户公司",null,null,null,null,null,null,null,null,null,null,null,null])"));
  // Neither exports nor the template download write to the operation log.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);
}

TEST_F(PartnerWorkbookTest, ImportsAllRowsOrNoneAndChecksInOrder) {
  Exec("INSERT INTO partner_management (dwbh, dwmc) VALUES ('S1', '已有')");
  // row numbers: 2 .. 8
  auto reply = ImportRows({{"单位名称", "单位编号 ", "备注", "其他"},
                           {"", "N1"},              // 2: no name, yet N1 counts as seen
                           {"乙", ""},              // 3
                           {"丙", "S1"},            // 4: stored
                           {"丁", "S1"},            // 5: stored again, not a repeat
                           {},                      // 6: blank
                           {"戊", "N1", "r", "x"},  // 7: repeats row 2
                           {"己", "N2"}});          // 8: valid, yet nothing is stored
  // Row numbers are those of the sheet, header included, and the blank row 6 is skipped but still
  // counted, so the repeat is reported at 7. Row 5 is reported as stored rather than as repeating
  // row 4, because the check against the table comes first. The header's trailing space and the
  // unknown column 其他 do no harm.
  EXPECT_EQ(
      reply,
      Fails(
          "导入失败，共 5 条数据错误：<br/>1、第 2 行的单位名称为空！<br/>2、第 3 行的单位编号为空！<br/>3、第 4 "
          "行的单位"
          "编号 S1 已存在，不能重复导入！<br/>4、第 5 行的单位编号 S1 已存在，不能重复导入！<br/>5、第 7 行的单位编号 "
          "N1 与第 2 行重复！"));
  // Only S1 is left: the valid row 8 was held back by the errors in the others.
  EXPECT_EQ(Partners(), 1);

  // Cells are trimmed before storing: " 戊 " is kept as 戊 and " r " as r.
  EXPECT_EQ(ImportRows({{"单位名称", "单位编号", "备注", "其他"}, {" 戊 ", "N1", " r ", "x"}, {"己", "N2"}}),
            json::parse(R"({"code":200,"msg":"导入成功，共 2 条数据"})"));
  EXPECT_EQ(Number("SELECT count(*) FROM partner_management WHERE dwbh = 'N1' AND dwmc = '戊' AND remarks = 'r'"), 1);
  // The batch gets a single log row with its count, not one for each partner.
  EXPECT_EQ(
      Number("SELECT count(*) FROM sys_oper_log WHERE title = '批量导入往来单位资料，共 2 条' AND business_type = 5"),
      1);
  // the proposal continues from the last row imported
  EXPECT_EQ(CallJson("GET", "/api/files/partnerManagement/getDwbhAutoSet?Isadd=1")["data"], "");
  // After N2 no number could be proposed; with 0041 as the newest row, counting resumes at 0042.
  EXPECT_EQ(ImportRows({{"单位编号", "单位名称"}, {"0041", "庚"}})["code"], 200);
  EXPECT_EQ(CallJson("GET", "/api/files/partnerManagement/getDwbhAutoSet?Isadd=1")["data"], "0042");
}

TEST_F(PartnerWorkbookTest, FilesHeadersAndBlankRows) {
  EXPECT_EQ(Import(""), Fails("上传的文件内容为空！请确认选择的是有效的 Excel(xlsx) 文件。"));
  // Only the start of the message is compared, leaving the rest of its wording free.
  EXPECT_EQ(Import("\xD0\xCF\x11\xE0")["msg"].get<std::string>().rfind("文件格式不正确", 0), 0u);
  EXPECT_EQ(ImportRows({}), Fails("Excel文件为空！"));
  EXPECT_EQ(ImportRows({{"单位编号", "单位名称"}}), Fails("Excel文件只有表头，没有数据！"));
  EXPECT_EQ(ImportRows({{"编号", "单位名称"}, {"1", "a"}}), Fails("Excel表头中未找到“单位编号”这一列！"));
  EXPECT_EQ(ImportRows({{"单位编号", "名称"}, {"1", "a"}}), Fails("Excel表头中未找到“单位名称”这一列！"));
  // Rows of blanks get their own message, distinct from a sheet that has nothing below its header.
  EXPECT_EQ(ImportRows({{"单位编号", "单位名称"}, {" ", ""}, {}}), Fails("没有有效数据需要导入！"));
  EXPECT_EQ(Partners(), 0);
}

TEST_F(PartnerWorkbookTest, AnExportImportsAgain) {
  // All fourteen columns are filled, so one lost on the way would show. The number 0007 also shows
  // that leading zeros survive, which needs text cells.
  Exec(
      "INSERT INTO partner_management (dwbh, dwmc, pyjm, flmc, lxr, lxdh, mobile, lxcz, lxdz, email, yhzh, gsfr, "
      "shuihao, "
      "remarks) VALUES ('0007', '甲', 'j', '供货商/原材料', 'l', '1', '2', '3', '址', 'e@x', '62', '法', '91', '注')");
  auto bytes = testing::DownloadBytes(Export("selections=all"));
  // Joins the columns into one string for comparison. In SQL a single NULL would turn the whole
  // result into NULL, so the import must leave none.
  auto all = [] {
    auto v = dal::AppDB().Run([](dal::Conn& c) {
      return c.Scalar(
          "SELECT dwbh||dwmc||pyjm||flmc||lxr||lxdh||mobile||lxcz||lxdz||email||yhzh||gsfr||shuihao||remarks "
          "FROM partner_management");
    });
    return dal::ToText(*v);
  };
  std::string before = all();
  // Without emptying the table the import would refuse 0007 as already stored. The bytes and the
  // text to compare must therefore be taken first.
  Exec("DELETE FROM partner_management");
  EXPECT_EQ(Import(bytes)["code"], 200);
  EXPECT_EQ(all(), before);
}

}  // namespace
}  // namespace cv::controller::files
