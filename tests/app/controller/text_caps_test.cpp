// Every stored text has a length: on each route that writes one, a text a character over its
// column's cap is refused naming the field as the page labels it, and nothing over the cap is
// stored. The file's own
// declarations are plain TEXT for these columns, as in an older database or a restored backup.
#include <algorithm>
#include <functional>

#include "app/api_fixture.h"
#include "app/controller/system/workbook_files.h"

namespace cv::controller {
namespace {

using nlohmann::json;
using Rows = std::vector<std::vector<std::string>>;

// n characters of three bytes each: the caps count characters.
std::string Chars(size_t n) {
  // The character takes three bytes in UTF-8, so Chars(200) is 600 bytes: a cap that counted bytes
  // would refuse the cases that sit exactly at the cap.
  std::string text;
  for (size_t i = 0; i < n; ++i) text += "字";
  return text;
}

// One write and what must hold after it. The write is a function, not a ready reply, so that the
// loop can count the table's rows before it runs.
struct CapCase {
  std::string route;
  std::function<json()> write;
  // Spliced into the SQL as identifiers, which cannot be bound as parameters, so only plain names
  // belong here.
  std::string table, column;
  size_t cap;
  std::string refusal;  // "" passes: a text at the cap is stored
};

class TextCapsTest : public testing::ApiTest {
 protected:
  // Seeds the rows the cases lean on: HT-A for contract updates and amendments, P-1 for the
  // partner update, the status for the name list update and for the status cell of the contract
  // import, and category 7 for the tree update.
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
    Exec("INSERT INTO contract (htbh, htmc, htje) VALUES ('HT-A', '甲', '100')");
    Exec("INSERT INTO partner_management (dwbh, dwmc) VALUES ('P-1', '单位')");
    Exec("INSERT INTO status_set (status) VALUES ('履行中')");
    Exec("INSERT INTO contract_category_set (id, category_name, pid) VALUES (7, '采购', 0)");
  }
  json Post(const std::string& path, const json& body) { return CallJson("POST", path, body.dump()); }
  json Put(const std::string& path, const json& body) { return CallJson("PUT", path, body.dump()); }
  json Import(const std::string& path, const Rows& rows) {
    // Every import reuses this scratch file. That works because WriteWorkbook returns the bytes
    // before the next import overwrites it.
    std::string bytes = testing::WriteWorkbook(dir_ / "caps.xlsx", rows);
    // Builds a multipart body with a single file part. The XyZ delimiter has to agree with the
    // boundary given in the content type, or the part is not found.
    std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"c.xlsx\"\r\n\r\n" + bytes +
                       "\r\n--XyZ--\r\n";
    return CallJson("POST", path, body, {http::testing::kMultipartType});
  }
  // A contract body with four default fields; a key in `extra` replaces the default of the same
  // name. So {"htbh", Chars(51)} changes the number alone and leaves the rest acceptable, and the
  // length is the one thing to refuse.
  static json Contract(const json& extra) {
    json body = {{"htbh", "HT-N"}, {"htmc", "合同"}, {"sfklx", "收款"}, {"htje", "1"}};
    body.update(extra);
    return body;
  }
  // A header row and one data row. The data row is the second row of the sheet, hence the row
  // number 2 in the refusal expected below.
  json ContractImport(const std::string& htmc) {
    return Import(
        "/api/files/contract/importData",
        {{"合同编号", "合同名称", "收付类型", "合同金额", "合同状态", "合同甲方", "合同乙方", "录入日期", "录入人"},
         {"HT-I", htmc, "收款", "1", "履行中", "甲", "乙", "2025-01-01", "管理员"}});
  }
};

TEST_F(TextCapsTest, EveryWriteRouteRefusesATextOverItsCapNamingTheField) {
  // Merges twice: HT-A's id and numbers go over the defaults, then `extra` goes over those. An
  // overlong htbh therefore still travels with oldHtbh HT-A, as a renumbering of that contract.
  // The id is looked up when the case runs.
  auto update = [this](const json& extra) {
    json body = Contract(
        {{"id", Number("SELECT id FROM contract WHERE htbh = 'HT-A'")}, {"htbh", "HT-A"}, {"oldHtbh", "HT-A"}});
    body.update(extra);
    return Post("/api/files/contract/updateContract", body);
  };
  // Captured by reference in `amend`. The cases copy the lambda, but the copies still share this
  // one counter, so the amendments get BG-1, BG-2 and BG-3 and never clash on their number. It has
  // to outlive `cases`.
  int amendments = 0;
  // With the item 合同名称 the new value also goes to the contract's htmc and meets that column's cap
  // of 200. With an empty item only the amendment's own cap of 32767 applies.
  auto amend = [&](const std::string& item, const std::string& bgh) {
    return Post("/api/files/contractAmendment/addContractAmendment", {{"htbh", "HT-A"},
                                                                      {"bgbh", "BG-" + std::to_string(++amendments)},
                                                                      {"bgxm", item},
                                                                      {"bgq", "甲"},
                                                                      {"bgh", bgh}});
  };
  // The cases run in this order on one database, so a row stored by an earlier case is still there
  // for the later ones.
  const std::vector<CapCase> cases = {
      {"contract create",
       [=, this] {
         // Has a number of its own because this contract really is stored. The refused creates can
         // share HT-N, since none of them leaves a row.
         return Post("/api/files/contract/addContract", Contract({{"htbh", "HT-CAP"}, {"htmc", Chars(200)}}));
       },
       "contract", "htmc", 200, ""},
      {"contract create",
       [=, this] {
         return Post("/api/files/contract/addContract", Contract({{"htmc", Chars(201)}}));
       },
       "contract", "htmc", 200, "合同名称的长度不能超过 200 个字符"},
      {"contract create",
       [=, this] {
         return Post("/api/files/contract/addContract", Contract({{"htbh", Chars(51)}}));
       },
       "contract", "htbh", 50, "合同编号的长度不能超过 50 个字符"},
      {"contract create",
       [=, this] {
         return Post("/api/files/contract/addContract", Contract({{"htzynr", Chars(32768)}}));
       },
       "contract", "htzynr", 32767, "合同主要内容的长度不能超过 32767 个字符"},
      {"contract update",
       [=] {
         return update({{"htbh", Chars(51)}});
       },
       "contract", "htbh", 50, "合同编号的长度不能超过 50 个字符"},
      {"contract update",
       [=] {
         return update({{"remarks", Chars(32768)}});
       },
       "contract", "remarks", 32767, "备注的长度不能超过 32767 个字符"},
      {"batch update",
       [=, this] {
         // Any contract's id will do here: the value must be refused, and the check afterwards
         // looks at the whole table. The request gives the column name htjf, while the refusal
         // must give its label.
         return Post(
             "/api/files/contract/batchUpdate",
             {{"data", {{{"id", Number("SELECT id FROM contract")}}}}, {"field", "htjf"}, {"value", Chars(201)}});
       },
       "contract", "htjf", 200, "合同甲方的长度不能超过 200 个字符"},
      {"amendment write-back", [=] { return amend("合同名称", Chars(201)); }, "contract", "htmc", 200,
       "合同名称的长度不能超过 200 个字符"},
      {"amendment write-back", [=] { return amend("合同名称", Chars(200)); }, "contract", "htmc", 200, ""},
      {"amendment", [=] { return amend("", Chars(32768)); }, "contract_amendment", "bgh", 32767,
       "变更后的长度不能超过 32767 个字符"},
      {"contract import", [=, this] { return ContractImport(Chars(201)); }, "contract", "htmc", 200,
       "导入失败，共 1 条数据错误：<br/>1、第 2 行导入失败：合同名称的长度不能超过 200 个字符"},
      {"payment create",
       [=, this] {
         // HT-X is not a seeded contract, yet the reply expected is the one about the length.
         return Post("/api/files/paymentHistory/addPaymentHistory",
                     {{"htbh", "HT-X"}, {"sfbh", "S-1"}, {"sjje", "1"}, {"remarks", Chars(32768)}});
       },
       "payment_history", "remarks", 32767, "备注的长度不能超过 32767 个字符"},
      {"partner create",
       [=, this] {
         return Post("/api/files/partnerManagement/addPartner", {{"dwbh", "P-2"}, {"dwmc", Chars(201)}});
       },
       "partner_management", "dwmc", 200, "单位名称的长度不能超过 200 个字符"},
      {"partner update",
       [=, this] {
         return Put("/api/files/partnerManagement/updatePartner", {{"id", Number("SELECT id FROM partner_management")},
                                                                   {"dwbh", "P-1"},
                                                                   {"oldDwbh", "P-1"},
                                                                   {"dwmc", "单位"},
                                                                   {"remarks", Chars(32768)}});
       },
       "partner_management", "remarks", 32767, "备注的长度不能超过 32767 个字符"},
      {"partner import",
       [=, this] {
         // This import and the name list import answer with a short prefix and the reason; the
         // contract import above also gives the number of errors and the row.
         return Import("/api/files/partnerManagement/importData", {{"单位编号", "单位名称"}, {"P-3", Chars(201)}});
       },
       "partner_management", "dwmc", 200, "导入失败：单位名称的长度不能超过 200 个字符"},
      {"name list create",
       [=, this] {
         return Post("/api/baseset/status/addStatus", {{"status", Chars(101)}});
       },
       "status_set", "status", 100, "合同状态的长度不能超过 100 个字符"},
      {"name list update",
       [=, this] {
         return Put("/api/baseset/status", {{"id", Number("SELECT id FROM status_set")}, {"status", Chars(101)}});
       },
       "status_set", "status", 100, "合同状态的长度不能超过 100 个字符"},
      {"name list import",
       [=, this] {
         return Import("/api/baseset/status/importData", {{"合同状态"}, {Chars(101)}});
       },
       "status_set", "status", 100, "导入失败：合同状态的长度不能超过 100 个字符"},
      {"tree create",
       [=, this] {
         return Post("/api/baseset/contractCategory", {{"categoryName", Chars(101)}, {"pid", 0}});
       },
       "contract_category_set", "category_name", 100, "名称的长度不能超过 100 个字符"},
      {"tree update",
       [=, this] {
         return Put("/api/baseset/contractCategory", {{"id", 7}, {"categoryName", Chars(101)}});
       },
       "contract_category_set", "category_name", 100, "名称的长度不能超过 100 个字符"},
  };
  for (const auto& c : cases) {
    // Route names repeat among the cases, so a failure is told apart by column and by whether the
    // text was at or over the cap.
    SCOPED_TRACE(c.route + ": " + c.column + " " + (c.refusal.empty() ? "at" : "over") + " the cap");
    // Taken before the write and compared relatively, because the cases at the cap leave rows
    // behind.
    int64_t rows = Number("SELECT count(*) FROM " + c.table);
    auto reply = c.write();
    if (c.refusal.empty()) {
      EXPECT_EQ(reply["code"], 200) << reply;
      // SQLite's length() counts characters of a text, so equality with the cap shows that the
      // text was stored whole, neither cut nor dropped.
      EXPECT_EQ(Number("SELECT count(*) FROM " + c.table + " WHERE length(" + c.column + ") = ?", {int64_t(c.cap)}), 1);
      // Blanks the stored text so that the next case at the cap counts only its own. Two cases
      // store 200 characters in contract.htmc, the create and the write-back; without this the
      // second would find 2 rows instead of 1.
      Exec("UPDATE " + c.table + " SET " + c.column + " = '' WHERE length(" + c.column + ") = ?", {int64_t(c.cap)});
      continue;
    }
    // Compares the whole reply, so an additional key fails the test as well.
    EXPECT_EQ(reply, (json{{"code", 500}, {"msg", c.refusal}}));
    // The row count catches a refused create or import that inserted anyway. A refused update
    // leaves the count alone, so the length query after it is what catches that.
    EXPECT_EQ(Number("SELECT count(*) FROM " + c.table), rows);
    EXPECT_EQ(Number("SELECT count(*) FROM " + c.table + " WHERE length(" + c.column + ") > ?", {int64_t(c.cap)}), 0);
  }
}

// Contract labels come from two places, fieldshow for the built-in columns and custom_field_set
// for the zdy ones. One of each is renamed through its route, and the refusal must use the new
// name.
TEST_F(TextCapsTest, AContractFieldIsNamedByItsColumnAsTheUserTitledIt) {
  int64_t htmc = Number("SELECT id FROM fieldshow WHERE t_name = 'contract' AND field_name = 'htmc'");
  // Asserted, because without the rename the refusals below would carry the old label and fail for
  // a misleading reason.
  ASSERT_EQ(Put("/api/files/custom", {{"id", htmc}, {"newName", "项目名称"}, {"isShow", true}})["code"], 200);
  int64_t zdy1 = Number("SELECT id FROM custom_field_set WHERE field_name = 'zdy1'");
  ASSERT_EQ(Put("/api/baseset/customField", {{"id", zdy1}, {"newName", "客户代码"}})["code"], 200);
  auto refused = [](const std::string& msg) { return json{{"code", 500}, {"msg", msg}}; };
  EXPECT_EQ(Post("/api/files/contract/addContract", Contract({{"htmc", Chars(201)}})),
            refused("项目名称的长度不能超过 200 个字符"));
  EXPECT_EQ(Post("/api/files/contract/addContract", Contract({{"zdy1", Chars(501)}})),
            refused("客户代码的长度不能超过 500 个字符"));
  // Elsewhere the form's and the export's title.
  EXPECT_EQ(
      Post("/api/files/partnerManagement/addPartner", {{"dwbh", "P-2"}, {"dwmc", "单位二"}, {"lxdz", Chars(201)}}),
      refused("联系地址的长度不能超过 200 个字符"));
  EXPECT_EQ(Post("/api/files/paymentHistory/addPaymentHistory", {{"htbh", "HT-A"}, {"sfbh", Chars(51)}, {"sjje", "1"}}),
            refused("收付编号的长度不能超过 50 个字符"));
}

TEST_F(TextCapsTest, AValueOfTheWrongKindIsRefusedNamingTheFieldByItsLabelToo) {
  auto refused = [](const std::string& msg) { return json{{"code", 500}, {"msg", msg}}; };
  // The number 5 is valid JSON but no date. The message holds the label, then the value as it was
  // sent.
  EXPECT_EQ(Post("/api/files/contract/addContract", Contract({{"htqdrq", 5}})),
            refused("签订日期: 无法将 5 转换为日期"));
  int64_t signedOn = Number("SELECT id FROM fieldshow WHERE t_name = 'contract' AND field_name = 'htqdrq'");
  ASSERT_EQ(Put("/api/files/custom", {{"id", signedOn}, {"newName", "签约日"}, {"isShow", true}})["code"], 200);
  // The same request as before the rename, now answered with the new label: the label has to be
  // current at the time of the request.
  EXPECT_EQ(Post("/api/files/contract/addContract", Contract({{"htqdrq", 5}})), refused("签约日: 无法将 5 转换为日期"));
  EXPECT_EQ(Post("/api/files/paymentHistory/addPaymentHistory", {{"htbh", "HT-A"}, {"sfbh", "S-2"}, {"sfrq", true}}),
            refused("收付日期: 无法将 true 转换为日期"));
  EXPECT_EQ(Number("SELECT count(*) FROM payment_history"), 0);
}

TEST_F(TextCapsTest, AContractStoredBeforeTheCapsStillExportsWithItsLongCellCut) {
  // Written by SQL, because the routes would refuse this length. The letter is a single byte, so
  // characters and bytes agree here.
  Exec("UPDATE contract SET htmc = ? WHERE htbh = 'HT-A'", {std::string(1000000, 'x')});
  auto reply = Call("POST", "/api/files/contract/export", "selections=all",
                    {{"Content-Type", "application/x-www-form-urlencoded"}});
  auto rows = testing::DownloadRows(reply, dir_ / "export.xlsx");
  // The header and HT-A, the only contract. Asserted because rows[1] is read next.
  ASSERT_EQ(rows.size(), 2u) << reply.body;
  // An xlsx cell holds at most 32767 characters. The whole row is searched, so the test does not
  // depend on where the export places the column.
  EXPECT_NE(std::find(rows[1].begin(), rows[1].end(), std::string(32767, 'x')), rows[1].end());
}

}  // namespace
}  // namespace cv::controller
