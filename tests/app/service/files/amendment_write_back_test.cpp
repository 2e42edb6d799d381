/*
 * Runs amendments through the API and checks what each one does to the contract rows carrying its
 * number. The fixture makes two contracts numbered HT-W and one numbered HT-X, so a test can see
 * both that every match is changed and that a stranger is not. Column reads a single cell for the
 * positive checks, while Contracts takes the whole table as text, so that equality before and
 * after means nothing was touched.
 */
#include "app/service/files/amendment_write_back.h"

#include "app/controller/files/contract_record_fixture.h"
#include "framework/datetime/datetime.h"

namespace cv::testing {
namespace {

using nlohmann::json;

// Relies on the amendment kind standing third in RecordKindCases(); reordering that list would
// point every test here at another record kind.
const RecordKindCase& Amendments() { return RecordKindCases()[2]; }

// Every contract row, every column as text, in id order.
std::string Contracts() {
  auto rows = dal::AppDB().Run([](dal::Conn& c) { return c.Query("SELECT * FROM contract ORDER BY id"); });
  if (!rows.ok()) return rows.error();
  std::string out;
  for (const auto& row : *rows) {
    // Null gets a mark of its own, so a column going from null to empty text still shows up as a
    // difference.
    for (const auto& v : row.values) out += (dal::IsNull(v) ? "<null>" : dal::ToText(v)) + "|";
    out += "\n";
  }
  return out;
}

class AmendmentTest : public ContractRecordTest {
 protected:
  void SetUp() override {
    ContractRecordTest::SetUp();
    MakeContract("HT-W", "100");
    MakeContract("HT-W", "100");  // two contracts of one number both take the change
    MakeContract("HT-X", "100");
  }
  // The column name is joined into the SQL because an identifier cannot be bound; the number is
  // bound. nth counts from 0 in id order, so 1 is the second HT-W contract.
  std::string Column(const std::string& htbh, const std::string& column, int nth = 0) {
    return Text("SELECT " + column + " FROM contract WHERE htbh = ? ORDER BY id LIMIT 1 OFFSET " + std::to_string(nth),
                {htbh});
  }
};

// bgh is the value sent, stored the text the contract column must then hold; they differ only for
// dates.
struct ItemCase {
  std::string label, column, bgh, stored;
};

TEST_F(AmendmentTest, EachOfTheNineteenItemsWritesIntoEveryContractOfTheNumber) {
  // The expected text comes from the Date class, so the cases below hold whatever form it stores.
  const std::string date = datetime::Date::FromYmd(2026, 1, 2)->StoredText();
  const std::vector<ItemCase> items = {
      {"合同名称", "htmc", "新名称", "新名称"},
      {"合同分类", "htfl", "采购/设备", "采购/设备"},
      {"所属项目", "ssxm", "项目/一期", "项目/一期"},
      {"合同形式", "htxs", "书面", "书面"},
      {"执行方式", "htzxfs", "分期", "分期"},
      {"收付类型", "sfklx", "付款", "付款"},
      {"结算方式", "jsfs", "转账", "转账"},
      {"货币类型", "money_type", "美元", "美元"},
      {"合同金额", "htje", "12345.6", "12345.6"},
      {"责任部门", "zrbm", "财务部", "财务部"},
      {"责任人", "zrr", "赵六", "赵六"},
      {"业务员", "ywy", "钱七", "钱七"},
      {"合同标的", "htbd", "服务器", "服务器"},
      {"签订日期", "htqdrq", "2026-01-02", date},
      {"开始日期", "start_date", "2026-01-02", date},
      {"结束日期", "end_date", "2026-01-02", date},
      {"合同甲方", "htjf", "甲公司", "甲公司"},
      {"合同乙方", "htyf", "乙公司", "乙公司"},
      {"合同主要内容", "htzynr", " 内容 ", " 内容 "},  // texts go in as sent, blanks and all
  };
  ASSERT_EQ(items.size(), 19u);
  int n = 0;
  for (const auto& item : items) {
    SCOPED_TRACE(item.label);
    // Taken anew for each item, as the HT-X contract must keep its own value in that very column.
    std::string otherBefore = Column("HT-X", item.column);
    auto reply = Add(Amendments(), {{"htbh", "HT-W"},
                                    {"bgbh", "BG-" + std::to_string(++n)},
                                    {"bgxm", item.label},
                                    {"bgq", "旧"},
                                    {"bgh", item.bgh}});
    ASSERT_EQ(reply["code"], 200) << reply;
    EXPECT_EQ(Column("HT-W", item.column, 0), item.stored);
    EXPECT_EQ(Column("HT-W", item.column, 1), item.stored);
    EXPECT_EQ(Column("HT-X", item.column), otherBefore);
  }
  // Column compares text, where a number and a string of the same digits look alike; typeof tells
  // them apart.
  EXPECT_EQ(Text("SELECT typeof(htje) FROM contract WHERE htbh = 'HT-W'"), "real");  // an amount, not text

  // An update writes again, into the column of the item it now names; deleting changes nothing back.
  int64_t last = LastId(Amendments());
  // The record updated is the nineteenth, BG-19, which wrote htzynr. It now names 合同名称, so htmc
  // changes in both contracts while htzynr keeps what the earlier write put there.
  ASSERT_EQ(Change(Amendments(), {{"id", last},
                                  {"htbh", "HT-W"},
                                  {"bgbh", "BG-19"},
                                  {"bgxm", "合同名称"},
                                  {"bgq", "新名称"},
                                  {"bgh", "再改"}})["code"],
            200);
  EXPECT_EQ(Column("HT-W", "htmc", 1), "再改");
  EXPECT_EQ(Column("HT-W", "htzynr"), " 内容 ");
  // Taken after the update, so the comparison below covers the delete alone.
  std::string before = Contracts();
  EXPECT_EQ(CallJson("DELETE", "/api/files/contractAmendment/" + std::to_string(last))["code"], 200);
  EXPECT_EQ(Contracts(), before);
}

struct RefusalCase {
  std::string item, bgq, bgh, htbh, msg;
};

// Each case is sent twice, as a new amendment and as an update of a stored one, and must give the
// same message and leave both tables as they were.
TEST_F(AmendmentTest, ARefusedAmendmentWritesNeitherItselfNorTheContract) {
  const std::string same = "变更前和变更后的内容不能完全相同（也不能都为空）！";
  // The first three pairs differ only in outer blanks, so "100" and " 100" count as the same.
  // 2026-02-30 has the right shape but is no real day, and an empty amount is refused although an
  // empty date is not.
  const std::vector<RefusalCase> cases = {
      {"合同金额", "100", " 100", "HT-W", same},
      {"合同名称", "", "  ", "HT-W", same},
      {"其他", "甲", "甲 ", "HT-W", same},  // the rule holds for any named item
      {"合同金额", "100", "12元", "HT-W", "变更后的合同金额不是有效的金额：12元"},
      {"合同金额", "100", "", "HT-W", "变更后的合同金额不是有效的金额："},
      {"结束日期", "2025-01-01", "2026/01/02", "HT-W", "变更后的结束日期不是有效的日期（yyyy-mm-dd）：2026/01/02"},
      {"签订日期", "", "2026-02-30", "HT-W", "变更后的签订日期不是有效的日期（yyyy-mm-dd）：2026-02-30"},
      {"合同名称", "合同", "新", "HT-NONE", "找不到合同编号为 HT-NONE 的合同记录：record not found"},
  };
  // One accepted amendment gives the updates below a real row to aim at; the snapshots are taken
  // after it, so its own write to the contracts is not counted.
  ASSERT_EQ(Add(Amendments(),
                {{"htbh", "HT-W"}, {"bgbh", "BG-0"}, {"bgxm", "合同名称"}, {"bgq", "合同"}, {"bgh", "定名"}})["code"],
            200);
  int64_t stored = LastId(Amendments());
  const std::string contracts = Contracts();
  const std::string amendment = Text("SELECT bgxm || '|' || bgh FROM contract_amendment WHERE id = ?", {stored});
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item + " " + c.bgh);
    json body = {
        {"htbh", c.htbh}, {"bgbh", "BG-r" + std::to_string(++n)}, {"bgxm", c.item}, {"bgq", c.bgq}, {"bgh", c.bgh}};
    EXPECT_EQ(Add(Amendments(), body), (json{{"code", 500}, {"msg", c.msg}}));
    // With the id added, the same body becomes an update of the stored amendment.
    body["id"] = stored;
    EXPECT_EQ(Change(Amendments(), body), (json{{"code", 500}, {"msg", c.msg}}));
    EXPECT_EQ(Number("SELECT count(*) FROM contract_amendment"), 1);
    EXPECT_EQ(Text("SELECT bgxm || '|' || bgh FROM contract_amendment WHERE id = ?", {stored}), amendment);
    EXPECT_EQ(Contracts(), contracts);
  }
  // Sixteen refused requests, eight cases sent both ways, add no row to the operation log.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 1);  // the one stored amendment
}

// What clearing means depends on the column: a blank date leaves null, a blank text leaves an
// empty string. The end date is filled first, so that there is something to clear.
TEST_F(AmendmentTest, BlankAfterValuesClearTheItem) {
  ASSERT_EQ(Add(Amendments(), {{"htbh", "HT-W"},
                               {"bgbh", "B1"},
                               {"bgxm", "结束日期"},
                               {"bgq", "2026-01-01"},
                               {"bgh", "2026-03-04"}})["code"],
            200);
  EXPECT_EQ(Column("HT-W", "end_date"), datetime::Date::FromYmd(2026, 3, 4)->StoredText());
  ASSERT_EQ(Add(Amendments(),
                {{"htbh", "HT-W"}, {"bgbh", "B2"}, {"bgxm", "结束日期"}, {"bgq", "2026-03-04"}, {"bgh", " "}})["code"],
            200);
  EXPECT_EQ(Column("HT-W", "end_date"), "<null>");
  ASSERT_EQ(
      Add(Amendments(), {{"htbh", "HT-W"}, {"bgbh", "B3"}, {"bgxm", "合同名称"}, {"bgq", "合同"}, {"bgh", ""}})["code"],
      200);
  EXPECT_EQ(Column("HT-W", "htmc", 1), "");
}

// With no item named, equal before and after values are accepted. An item that maps to no column,
// such as 合同编号, is stored even when no contract has the number, whereas 合同名称 with HT-NONE is
// refused above.
TEST_F(AmendmentTest, AnItemOutsideTheTableTouchesNoContract) {
  const std::string contracts = Contracts();
  EXPECT_EQ(Add(Amendments(), {{"htbh", "HT-W"}, {"bgbh", "B1"}, {"bgxm", ""}, {"bgq", "同"}, {"bgh", "同"}})["code"],
            200);
  EXPECT_EQ(
      Add(Amendments(),
          {{"htbh", "HT-NONE"}, {"bgbh", "B2"}, {"bgxm", "合同编号"}, {"bgq", "HT-NONE"}, {"bgh", "HT-1"}})["code"],
      200);
  EXPECT_EQ(Number("SELECT count(*) FROM contract_amendment"), 2);
  EXPECT_EQ(Contracts(), contracts);
}

}  // namespace
}  // namespace cv::testing
