/*
 * Uploads workbooks to the user import route and checks the reply, the stored users and the
 * operation log. Small sheets are written from rows of text, while the very large ones are put
 * together as raw sheet XML so that many rows can name one shared string. An import takes the
 * whole sheet or nothing, so the refusal tests also check that the user count has not moved. The
 * last test closes the circle by importing the template that the export route hands out.
 */
#include "app/service/system/user_import.h"

#include "app/api_fixture.h"
#include "app/controller/system/workbook_files.h"
#include "app/service/workbook_rows.h"
#include "common/excel/read_limits.h"
#include "common/excel/workbook_files.h"
#include "framework/http/test_requests.h"

namespace cv::service::system {
namespace {

using nlohmann::json;
using Rows = std::vector<std::vector<std::string>>;

// Each test starts logged in as admin, and admin is the only user: a count of 1 after an upload
// means that nothing was imported. A test that logs in as somebody else has to log in as admin
// again before it imports.
class UserImportTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }

  // Builds the multipart body by hand, with the workbook's bytes placed in it as they are. The
  // boundary XyZ must be the one that kMultipartType announces. Another part name lets a test send
  // a request without the expected file field.
  json Import(const std::string& bytes, const std::string& part = "file") {
    std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"" + part +
                       "\"; filename=\"users.xlsx\"\r\nContent-Type: "
                       "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\r\n\r\n" +
                       bytes + "\r\n--XyZ--\r\n";
    return CallJson("POST", "/api/system/user/importData", body, {http::testing::kMultipartType});
  }
  json ImportRows(const Rows& rows) { return Import(testing::WriteWorkbook(dir_ / "upload.xlsx", rows)); }
  static int64_t Users() { return Number("SELECT count(*) FROM sys_user"); }
  static json Fails(const std::string& msg) { return {{"code", 500}, {"msg", msg}}; }
};

TEST_F(UserImportTest, ImportsEveryRowWhateverTheColumnOrder) {
  // The initial password is a setting beside the database.
  dir_.Write("cvcontract.settings.json", R"({"initialUserPassword":"init-pw-9"})");
  // Comes after the settings file is written, so that the configuration picks up the initial
  // password the import is to use.
  config::InitConfigAt(dir_.path().string());
  // The titles are found by name, even with a space behind 用户账号. The empty row is skipped and not
  // counted, hence 3 in the reply, and a row that ends early leaves its remaining columns blank.
  auto reply = ImportRows({{"备注", "用户昵称", "用户账号 ", "性别", "用户邮箱"},
                           {"第一", "甲", "jia", "Female", "jia@example.com"},
                           {},
                           {"", "乙", "yi", "男"},
                           {"", "丙", "bing", "未知"}});
  EXPECT_EQ(reply, json::parse(R"({"code":200,"msg":"导入成功，共 3 条数据"})"));
  EXPECT_EQ(
      Number("SELECT count(*) FROM sys_oper_log WHERE title = '批量导入用户资料[共3条数据]' AND business_type = 5"), 1);
  auto rows = dal::AppDB().Run([](dal::Conn& c) {
    return c.Query(
        "SELECT user_name, nick_name, sex, email, remark, status, create_by, password FROM sys_user "
        "WHERE user_id > 1 ORDER BY user_id");
  });
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows->size(), 3u);
  std::vector<std::string> sexes;
  for (const auto& row : *rows) {
    sexes.push_back(dal::ToText(row.Get("sex")));
    EXPECT_EQ(dal::ToText(row.Get("status")), "0");
    EXPECT_EQ(dal::ToText(row.Get("create_by")), "admin");
    // The stored hash is checked through Verify, since a salted hash cannot be compared with a
    // fixed text.
    EXPECT_TRUE(password::Verify("init-pw-9", dal::ToText(row.Get("password"))));
  }
  // Female is stored as 1 and 男 as 0; 未知 does not refuse the row but is stored as 0 as well.
  EXPECT_EQ(sexes, (std::vector<std::string>{"1", "0", "0"}));
  EXPECT_EQ(dal::ToText((*rows)[0].Get("remark")), "第一");
  EXPECT_EQ(dal::ToText((*rows)[0].Get("email")), "jia@example.com");
  EXPECT_EQ(LoginAs("yi", "init-pw-9")["code"], 200);
}

TEST_F(UserImportTest, AnyBadRowRefusesTheWholeSheetWithNumberedMessages) {
  MakeUser("old", {});
  // Counted after the user "old" is made, so that the comparison at the end covers the import
  // alone.
  int64_t before = Users();
  // The header is row 1, so ok1 is row 2 and the nameless user is row 3. A repeat is reported on
  // the later row and points to the earlier one: dup on row 5 names row 4. The two accounts of 31
  // characters each get the length message and no repeat message. Rows that are fine by
  // themselves, such as ok1, are not inserted either.
  auto reply = ImportRows({{"用户账号", "用户昵称"},
                           {"ok1", "好"},
                           {"", "无名"},
                           {"dup", "一"},
                           {"dup", "二"},
                           {"old", "旧"},
                           {"nonick", ""},
                           {"<b>x</b>", "标"},
                           {"<b>x</b>", "标"},
                           {std::string(31, 'l'), "长"},
                           {std::string(31, 'l'), "长"},
                           {"long", std::string(31, 'n')}});
  EXPECT_EQ(
      reply,
      Fails("导入失败，共 8 条数据错误：<br/>1、第 3 行的用户账号为空！<br/>2、第 5 行的用户账号 dup 与第 4 行重复！"
            "<br/>3、第 6 行的用户账号 old 已存在！<br/>4、第 7 行的用户昵称为空！"
            "<br/>5、第 9 行的用户账号 <b>x</b> 与第 8 行重复！"
            "<br/>6、第 10 行的用户账号的长度不能超过 30 个字符！<br/>7、第 11 行的用户账号的长度不能超过 30 个字符！"
            "<br/>8、第 12 行的用户昵称的长度不能超过 30 个字符！"));
  EXPECT_EQ(Users(), before);
  // A refused import leaves no log entry.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);
}

TEST_F(UserImportTest, FilesThatAreNoUsableWorkbook) {
  const std::string format =
      "文件格式不正确：仅支持 .xlsx（Excel 2007 及以上）格式。若选择的是 .xls 老格式文件，请先用 Excel 另存为 .xlsx "
      "后再导入。";
  EXPECT_EQ(Import(""), Fails("上传的文件内容为空！请确认选择的是有效的 Excel(xlsx) 文件。"));
  EXPECT_EQ(Import("用户账号,用户昵称\n"), Fails(format));
  EXPECT_EQ(Import(std::string("\xD0\xCF\x11\xE0", 4)), Fails(format));  // an .xls file
  // These two bytes get past the format check, and the upload fails only when the workbook is
  // opened. Only the start of the message is compared, as the rest comes from the reader.
  EXPECT_EQ(Import("PK").value("msg", "").rfind("读取Excel文件失败: ", 0), 0u);
  EXPECT_EQ(Import("x", "other")["code"], 500);
  EXPECT_EQ(ImportRows({}), Fails("Excel文件为空！"));
  EXPECT_EQ(ImportRows({{"用户账号", "用户昵称"}}), Fails("Excel文件只有表头，没有数据！"));
  EXPECT_EQ(ImportRows({{"用户昵称"}, {"a"}}), Fails("Excel表头中未找到“用户账号”这一列！"));
  EXPECT_EQ(ImportRows({{"用户账号", "昵称"}, {"a", "b"}}), Fails("Excel表头中未找到“用户昵称”这一列！"));
  // Rows holding nothing but spaces count as empty. The sheet does have rows below its header, so
  // the message differs from the one for a header alone.
  EXPECT_EQ(ImportRows({{"用户账号", "用户昵称"}, {" ", ""}, {"", "  "}}), Fails("没有有效数据需要导入！"));
  EXPECT_EQ(Users(), 1);
}

// Rows are checked and inserted as they are read: a sheet whose texts, held whole, would
// pass the reader's cap imports all the same.
TEST_F(UserImportTest, ASheetLargerThanTheReadersHoldImportsRowByRow) {
  const std::string note(200 * 1024, 'n');  // one shared string, named by every row
  // Dividing the cap by the note's size gives the rows that would fill it, and 100 more pass it
  // for certain.
  const size_t users = excel::ReadLimits{}.max_held_bytes / note.size() + 100;
  std::string rows =
      "<row r=\"1\"><c t=\"inlineStr\"><is><t>用户账号</t></is></c>"
      "<c t=\"inlineStr\"><is><t>用户昵称</t></is></c><c t=\"inlineStr\"><is><t>说明</t></is></c></row>";
  // Each account is different, u0, u1 and so on, so no row is refused as a repeat. The third cell
  // is only an index into the shared strings, which keeps the upload small.
  for (size_t i = 0; i < users; ++i)
    rows += "<row><c t=\"inlineStr\"><is><t>u" + std::to_string(i) + "</t></is></c><c t=\"inlineStr\"><is><t>用户" +
            std::to_string(i) + "</t></is></c><c t=\"s\"><v>0</v></c></row>";
  std::string bytes = excel::testing::ZipOf(excel::testing::WorkbookParts(rows, "<si><t>" + note + "</t></si>"));
  auto reply = Import(bytes);
  EXPECT_EQ(reply, json({{"code", 200}, {"msg", "导入成功，共 " + std::to_string(users) + " 条数据"}}));
  // One more than the imported rows, for admin.
  EXPECT_EQ(Users(), int64_t(users) + 1);
}

// A sheet of many refused rows must not make the messages kept, then joined into the reply,
// grow with it: past the cap the import stops and names the cap.
TEST_F(UserImportTest, RowMessagesPastTheCapOnWhatAnImportKeepsRefuseWithTheCap) {
  // Divides the cap by less than one message takes up, the string object plus 50 bytes, so the cap
  // is met before the rows run out.
  const size_t refused = KeptTexts::kCap / (sizeof(std::string) + 50) + 10;  // each message is longer
  std::string rows =
      "<row r=\"1\"><c t=\"inlineStr\"><is><t>用户账号</t></is></c>"
      "<c t=\"inlineStr\"><is><t>用户昵称</t></is></c></row>";
  rows.reserve(refused * 50);
  for (size_t i = 0; i < refused; ++i) rows += "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>0</v></c></row>";
  // One character over the limit of 30, so every row is refused and adds a message.
  std::string tooLong = "<si><t>" + std::string(31, 'l') + "</t></si>";
  EXPECT_EQ(Import(excel::testing::ZipOf(excel::testing::WorkbookParts(rows, tooLong))),
            Fails("导入时保存的错误信息和查重数据超过 64 MB 的上限"));
  EXPECT_EQ(Users(), 1);
}

// Spaces around the word and the case of its letters do not matter. An unknown or empty word gives
// an empty text, which leaves the choice of a default to the caller.
TEST_F(UserImportTest, SexWords) {
  for (auto [word, sex] : std::vector<std::pair<std::string, std::string>>{{" M ", "0"},
                                                                           {"男性", "0"},
                                                                           {"MALE", "0"},
                                                                           {"f", "1"},
                                                                           {"女", "1"},
                                                                           {"FeMale", "1"},
                                                                           {"女性", "1"},
                                                                           {"x", ""},
                                                                           {"", ""}})
    EXPECT_EQ(SexFromWord(word), sex) << word;
}

TEST_F(UserImportTest, TheTemplateAndTheExportOpenInASpreadsheetProgram) {
  // The template needs no export permission.
  MakeUser("li", {MakeRole("无导出", {})});
  MakeUser("xi", {});
  Exec("UPDATE sys_user SET status = '1', sex = '1', login_date = '2024-03-01 08:00:00' WHERE user_name = 'xi'");
  ASSERT_EQ(LoginAs("li", "secret12")["code"], 200);
  const http::Header form{"Content-Type", "application/x-www-form-urlencoded"};
  // The role of li grants nothing, so the export is refused with 601, while the same route with
  // isTemplate=true answers the same user.
  EXPECT_EQ(CallJson("POST", "/api/system/user/export", "selections=all", {form})["code"], 601);
  auto template_ = Call("POST", "/api/system/user/export", "isTemplate=true", {form});
  EXPECT_EQ(template_.HeaderValue("Content-Disposition").rfind("attachment; filename=\"user_", 0), 0u);
  auto rows = testing::DownloadRows(template_, dir_ / "template.xlsx");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"用户账号", "用户昵称", "性别", "手机号码", "用户邮箱", "备注"}));
  EXPECT_EQ(rows[1][0], "test1");
  EXPECT_EQ(rows[1][2], "男");
  EXPECT_EQ(rows[1][5], "这是一条完整的示例数据");
  // The second example fills only the required columns, and its trailing empty cells do not come
  // back as empty texts.
  EXPECT_EQ(rows[2], (std::vector<std::string>{"test2", "测试用户2"}));
  // The two required columns have red titles.
  std::string colours =
      "/usr/bin/python3 -c \"import openpyxl,sys; s=openpyxl.load_workbook(sys.argv[1]).active; "
      "sys.exit(0 if [str(s[c].font.color.rgb)[-6:] for c in ('A1','B1','C1')] == "
      "['FF0000','FF0000','000000'] else 1)\" '" +
      (dir_ / "template.xlsx") + "'";
  // The script exits with 0 only if A1 and B1 are red and C1 is black. It compares the last six
  // digits because the colour may carry an alpha value in front. It needs python3 with openpyxl on
  // the machine.
  EXPECT_EQ(std::system(colours.c_str()), 0);

  // The filled-in template imports as it stands.
  LoginAsAdmin();
  // The rows go back with their header, so both examples count as data, and the second shows that
  // two cells are enough for a user.
  EXPECT_EQ(ImportRows(rows)["msg"], "导入成功，共 2 条数据");

  // "all" still respects the name filter, so the sheet holds the header and xi alone.
  auto all = Call("POST", "/api/system/user/export", "selections=all&userName=xi", {form});
  auto listed = testing::DownloadRows(all, dir_ / "users.xlsx");
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0], (std::vector<std::string>{"用户账号", "用户昵称", "性别", "手机号码", "用户邮箱", "账号状态",
                                                 "备注", "最后登录时间", "创建时间"}));
  EXPECT_EQ(listed[1][0], "xi");
  // The codes set above are written as words: sex 1 as 女, and status 1 as 停用.
  EXPECT_EQ(listed[1][2], "女");
  EXPECT_EQ(listed[1][5], "停用");
  EXPECT_EQ(listed[1][7], "2024-03-01 08:00:00");
  for (const auto& row : listed)
    for (const auto& cell : row) EXPECT_EQ(cell.find("$2b$"), std::string::npos);  // no hash goes out
}

}  // namespace
}  // namespace cv::service::system
