/*
 * Sends the contract routes that propose a number, create, update, delete and batch update through
 * the engine, and checks the reply together with the tables and the operation log. Rows in the
 * five record tables belong to a contract by its number htbh, while attachments belong to it by
 * id. So a new number must carry the records along but leaves attachments alone, and a delete must
 * clear both. Several tests also compare counts after a refused call, to show that it stored and
 * logged nothing.
 */
#include <latch>
#include <thread>

#include "app/api_fixture.h"
#include "framework/datetime/datetime.h"

namespace cv::controller::files {
namespace {

using nlohmann::json;

// These names are joined into the SQL text because a table name cannot be a bound parameter; the
// contract number is bound.
const char* const kRecordTables[] = {"payment_history", "contract_execution", "contract_amendment", "contract_breach",
                                     "contract_claim"};

// Replies are compared as whole objects, so an additional member in a failure reply would fail the
// test as well.
json Fails(const std::string& msg) { return {{"code", 500}, {"msg", msg}}; }

class ContractWriteTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }

  // The amount is text with a trailing zero and start_date is left out; the create test relies on
  // both.
  static json Form(const std::string& htbh, const std::string& htmc) {
    return {{"htbh", htbh},           {"htmc", htmc},      {"sfklx", "收款"}, {"htje", "1000.50"},
            {"htqdrq", "2025-03-01"}, {"remarks", "备注"}, {"htsfgd", true}};
  }

  json Create(const json& body) { return CallJson("POST", "/api/files/contract/addContract", body.dump()); }
  json Update(const json& body) { return CallJson("POST", "/api/files/contract/updateContract", body.dump()); }
  json Batch(const json& body) { return CallJson("POST", "/api/files/contract/batchUpdate", body.dump()); }

  // Where several contracts share a number, the one with the lowest id is taken.
  static int64_t IdOf(const std::string& htbh) {
    return Number("SELECT id FROM contract WHERE htbh = ? ORDER BY id LIMIT 1", {htbh});
  }
  // One row in each of the five record tables under that number.
  static void AddRecords(const std::string& htbh) {
    for (const char* table : kRecordTables) Exec(std::string("INSERT INTO ") + table + " (htbh) VALUES (?)", {htbh});
  }
  // A sum over the five tables: 5 after one AddRecords, 0 once they are all moved or deleted.
  static int64_t Records(const std::string& htbh) {
    int64_t n = 0;
    for (const char* table : kRecordTables)
      n += Number(std::string("SELECT count(*) FROM ") + table + " WHERE htbh = ?", {htbh});
    return n;
  }
  // The newest row by oper_id, as title and business type joined by a bar; the tests below expect
  // 1 for a create, 2 for a change and 3 for a delete.
  static std::string LastLog() {
    auto v = dal::AppDB().Run([](dal::Conn& c) {
      return c.Scalar("SELECT title || '|' || business_type FROM sys_oper_log ORDER BY oper_id DESC LIMIT 1");
    });
    return v ? dal::ToText(*v) : "";
  }
  static std::string Text(const std::string& sql, const std::vector<dal::Value>& args = {}) {
    auto v = dal::AppDB().Run([&](dal::Conn& c) { return c.Scalar(sql, args); });
    return v ? dal::ToText(*v) : "<error>";
  }
};

TEST_F(ContractWriteTest, TheNumberProposal) {
  auto d = datetime::Date::Today().Format();
  // Takes the digits around the dashes: 2025-03-01 becomes HT-20250301-.
  std::string prefix = "HT-" + d.substr(0, 4) + d.substr(5, 2) + d.substr(8, 2) + "-";
  Exec("UPDATE baseset SET htid_add = 0");
  // With the setting off, the proposal is empty unless Isadd is exactly "true"; "yes" does not
  // count.
  EXPECT_EQ(CallJson("GET", "/api/files/contract/getHtbhAutoSet?Isadd=yes")["data"], "");
  EXPECT_EQ(CallJson("GET", "/api/files/contract/getHtbhAutoSet?Isadd=true")["data"], prefix + "0001");
  // The order of these three creates matters. 0009 goes in last, so the next proposal is 0010,
  // where counting on from the highest would give 0121.
  ASSERT_EQ(Create(Form(prefix + "0001", "一"))["code"], 200);
  ASSERT_EQ(Create(Form(prefix + "0120", "二"))["code"], 200);
  ASSERT_EQ(Create(Form(prefix + "0009", "三"))["code"], 200);
  // With the setting on, a proposal comes without the Isadd parameter.
  Exec("UPDATE baseset SET htid_add = 1");
  auto reply = CallJson("GET", "/api/files/contract/getHtbhAutoSet");
  EXPECT_EQ(reply["code"], 200);
  EXPECT_EQ(reply["data"], prefix + "0010");  // the latest inserted, not the highest
}

TEST_F(ContractWriteTest, CreateStoresTheFormOnceAndRefusesATakenNumber) {
  EXPECT_EQ(Create(Form("HT-A", "甲")), json({{"code", 200}, {"msg", "成功"}}));
  EXPECT_EQ(LastLog(), "新增合同资料[HT-A_甲]|1");
  int64_t id = IdOf("HT-A");
  auto detail = CallJson("GET", "/api/files/contract/" + std::to_string(id))["data"];
  // The amount is kept as a decimal, so the form's 1000.50 comes back without its trailing zero.
  EXPECT_EQ(detail["htje"], "1000.5");
  EXPECT_EQ(detail["htqdrq"], "2025-03-01");
  EXPECT_EQ(detail["htsfgd"], true);
  EXPECT_TRUE(detail["start_date"].is_null());
  // Binding the same date as a parameter gives its stored text, so the test need not spell out
  // that format.
  EXPECT_EQ(Text("SELECT htqdrq FROM contract WHERE id = ?", {id}),
            Text("SELECT ?", {datetime::Date::FromYmd(2025, 3, 1).value()}));

  EXPECT_EQ(Create(Form("HT-A", "乙")), Fails("新增合同失败！该合同编号：HT-A 已经存在！"));
  EXPECT_EQ(Create(Form("", "空一"))["code"], 200);
  // An empty number is treated like any other: the first contract may have it, the second finds it
  // taken.
  EXPECT_EQ(Create(Form("", "空二")), Fails("新增合同失败！该合同编号： 已经存在！"));
  EXPECT_EQ(Number("SELECT count(*) FROM contract"), 2);
  // One log row for each of the two contracts stored; the two refusals left none.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 2);
  EXPECT_EQ(Create(json{{"htbh", "HT-B"}, {"htje", "abc"}})["code"], 500);  // no decimal
  EXPECT_EQ(Create(json{{"htbh", "HT-B"}, {"fileList", "x"}}), Fails("fileList: 应为数组"));

  // An unknown id is answered with an empty contract of id 0, not with an error; an id that is no
  // number is refused.
  EXPECT_EQ(CallJson("GET", "/api/files/contract/99999")["data"]["id"], 0);
  EXPECT_EQ(CallJson("GET", "/api/files/contract/abc"), Fails("无效的合同ID"));
}

TEST_F(ContractWriteTest, CreatesOfOneNumberAtOnceStoreOne) {
  // Each round has a number of its own, so the race to be first is run twenty times.
  for (int round = 0; round < 20; ++round) {
    std::string htbh = "HT-SAME-" + std::to_string(round);
    // The count must equal the number of threads below: with fewer threads the latch would never
    // open and the round would hang.
    std::latch start(12);
    std::vector<std::thread> threads;
    for (int i = 0; i < 12; ++i)
      threads.emplace_back([&] {
        // Built before the wait, so that the threads are released straight into the engine and
        // their creates overlap as much as possible.
        auto request =
            http::testing::MakeRequest("POST", "/api/files/contract/addContract", Form(htbh, "同").dump(),
                                       {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token_}});
        start.arrive_and_wait();
        engine_.Handle(request);
      });
    // The threads hold references to the latch and the number of this round, so they must end
    // before the count is read and the round's variables go away.
    for (auto& t : threads) t.join();
    EXPECT_EQ(Number("SELECT count(*) FROM contract WHERE htbh = ?", {htbh}), 1) << htbh;
  }
}

TEST_F(ContractWriteTest, UpdateRenumbersTheRecordsOfTheStoredNumber) {
  ASSERT_EQ(Create(Form("HT-A", "甲"))["code"], 200);
  ASSERT_EQ(Create(Form("HT-X", "其他"))["code"], 200);
  int64_t id = IdOf("HT-A");
  AddRecords("HT-A");
  AddRecords("HT-X");
  // Tied to the contract by id, so this row should stay as it is when the number changes.
  Exec("INSERT INTO contract_attachments (contract_id, file_path) VALUES (?, '/upFiles/Contract/a.pdf')", {id});

  // The page's "oldHtbh" names another contract: the stored number decides what moves.
  json form = {{"id", id}, {"htbh", "HT-B"}, {"htmc", "乙"}, {"oldHtbh", "HT-X"}, {"htje", "5"}};
  EXPECT_EQ(Update(form), json({{"code", 200}, {"msg", "修改成功"}}));
  EXPECT_EQ(LastLog(), "修改合同资料[HT-B_乙]|2");
  // HT-A's five records have moved to HT-B, and those of HT-X, the number the page claimed as the
  // old one, are untouched.
  EXPECT_EQ(Records("HT-B"), 5);
  EXPECT_EQ(Records("HT-A"), 0);
  EXPECT_EQ(Records("HT-X"), 5);
  EXPECT_EQ(Number("SELECT count(*) FROM contract_attachments WHERE contract_id = ?", {id}), 1);
  // every column is written: what the form left out is emptied
  EXPECT_EQ(Text("SELECT remarks FROM contract WHERE id = ?", {id}), "");
  // The date falls back to NULL and the flag to 0, though the create had set both.
  EXPECT_EQ(Number("SELECT htqdrq IS NULL AND htsfgd = 0 FROM contract WHERE id = ?", {id}), 1);

  // The number unchanged: no record moves.
  form["htmc"] = "乙二";
  EXPECT_EQ(Update(form)["code"], 200);
  EXPECT_EQ(Records("HT-B"), 5);

  // Taken before the refused updates, to show afterwards that neither of them was logged.
  int64_t logs = Number("SELECT count(*) FROM sys_oper_log");
  EXPECT_EQ(Update({{"id", id}, {"htbh", "HT-X"}}), Fails("合同编号 HT-X 已被其他记录使用"));
  EXPECT_EQ(Update({{"id", 99999}, {"htbh", "HT-NEW"}, {"fileList", {{{"url", "tempPic/a.pdf"}}}}}),
            Fails("合同不存在"));
  // The refused update brought a file along, and no attachment row may be left for a contract that
  // does not exist.
  EXPECT_EQ(Number("SELECT count(*) FROM contract_attachments WHERE contract_id = 99999"), 0);
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), logs);
  EXPECT_EQ(Text("SELECT htmc FROM contract WHERE id = ?", {id}), "乙二");
  EXPECT_EQ(Update({{"id", "x"}})["code"], 500);
}

TEST_F(ContractWriteTest, DeleteTakesTheRecordsOfTheNumbers) {
  // HT-C is not in the first delete; its records show that other numbers are left alone.
  for (auto [htbh, htmc] : {std::pair{"HT-A", "甲"}, {"HT-B", "乙"}, {"HT-C", "丙"}}) {
    ASSERT_EQ(Create(Form(htbh, htmc))["code"], 200);
    AddRecords(htbh);
  }
  int64_t a = IdOf("HT-A"), b = IdOf("HT-B");
  Exec("INSERT INTO contract_attachments (contract_id, file_path) VALUES (?, ''), (?, '')", {a, b});
  // The ids go in as B, x, A: the x is skipped, and the log title lists the contracts in the order
  // of the request.
  auto reply = CallJson("DELETE", "/api/files/contract/" + std::to_string(b) + ",x," + std::to_string(a));
  EXPECT_EQ(reply, json({{"code", 200}, {"msg", "删除成功"}}));
  EXPECT_EQ(LastLog(), "删除合同资料[HT-B_乙], [HT-A_甲]|3");
  EXPECT_EQ(Records("HT-A") + Records("HT-B"), 0);
  EXPECT_EQ(Records("HT-C"), 5);
  EXPECT_EQ(Number("SELECT count(*) FROM contract"), 1);
  EXPECT_EQ(Number("SELECT count(*) FROM contract_attachments"), 0);

  EXPECT_EQ(CallJson("DELETE", "/api/files/contract/99998,99999")["code"], 200);
  // No contract was found to name, so the title gives the number of ids instead.
  EXPECT_EQ(LastLog(), "删除合同资料[2项]|3");
  // Neither "x" nor " 5" with its leading space counts as an id, and with none left the request is
  // refused.
  EXPECT_EQ(CallJson("DELETE", "/api/files/contract/x, 5"), Fails("无效的合同ID"));
  // Without this table the delete fails partway, which puts its transaction to the test.
  Exec("DROP TABLE contract_claim");
  EXPECT_EQ(CallJson("DELETE", "/api/files/contract/" + std::to_string(IdOf("HT-C")))["code"], 500);
  // rolled back: the tables before the failing one keep their rows
  EXPECT_EQ(Number("SELECT count(*) FROM payment_history WHERE htbh = 'HT-C'"), 1);
  EXPECT_EQ(Number("SELECT count(*) FROM contract WHERE htbh = 'HT-C'"), 1);
}

TEST_F(ContractWriteTest, BatchUpdateByTheFieldTable) {
  ASSERT_EQ(Create(Form("HT-A", "甲"))["code"], 200);
  ASSERT_EQ(Create(Form("HT-B", "乙"))["code"], 200);
  // The third entry has id 0 and matches no contract. The batch still succeeds for the other two,
  // and its log title names all three.
  json data = {{{"id", IdOf("HT-A")}, {"htbh", "HT-A"}, {"htmc", "甲"}},
               {{"id", IdOf("HT-B")}, {"htbh", "HT-B"}, {"htmc", "乙"}},
               {{"id", 0}, {"htbh", "HT-0"}, {"htmc", "无"}}};
  // The cases run in order on the same two contracts, and a refused one must leave what an earlier
  // one stored: "maybe" finds the 0 of the empty value before it, and sfklx keeps the form's 收款
  // until 付款 is accepted. Fields may be given in camel case or by column name, but "Htfl" is
  // refused. An unset column reads as "".
  struct Case {
    std::string field, value, msg, column, stored;
  } cases[] = {
      {"moneyType", "美元", "", "money_type", "美元"},
      {"money_type", "", "", "money_type", ""},
      {"htjfFzr", "张三", "", "htjf_fzr", "张三"},
      {"htyf_fzr", "李四", "", "htyf_fzr", "李四"},
      {"htsfgd", "否", "", "htsfgd", "0"},
      {"htsfgd", "true", "", "htsfgd", "1"},
      {"htsfgd", "", "", "htsfgd", "0"},
      {"htsfgd", "maybe", "合同是否归档只能为“是”或“否”", "htsfgd", "0"},
      {"htqdrq", "", "", "htqdrq", ""},
      {"htqdrq", "2025-1-5", "签订日期格式错误，必须为 yyyy-mm-dd", "htqdrq", ""},
      {"htzt", "", "合同状态不能为空值", "htzt", ""},
      {"htjf", "", "合同甲方不能为空值", "htjf", ""},
      {"htyf", "", "合同乙方不能为空值", "htyf", ""},
      {"sfklx", "", "收付类型不能为空值", "sfklx", "收款"},
      {"sfklx", "其他", "收付类型只能为“收款”或“付款”", "sfklx", "收款"},
      {"sfklx", "付款", "", "sfklx", "付款"},
      {"Htfl", "x", "不支持的字段: Htfl", "htfl", ""},
      {"money_type = 'x', htbh", "x", "不支持的字段: money_type = 'x', htbh", "money_type", ""},
  };
  for (const auto& c : cases) {
    auto reply = Batch({{"data", data}, {"field", c.field}, {"value", c.value}});
    if (c.msg.empty()) {
      EXPECT_EQ(reply, json({{"code", 200}, {"msg", "批量修改成功"}})) << c.field << " " << c.value;
    } else {
      EXPECT_EQ(reply, Fails(c.msg)) << c.field << " " << c.value;
    }
    // Both contracts are read back, after refusals too, so a change to just one of them would
    // show.
    for (const char* htbh : {"HT-A", "HT-B"})
      EXPECT_EQ(Text("SELECT coalesce(" + c.column + ", '') FROM contract WHERE htbh = ?", {htbh}), c.stored)
          << c.field << " " << c.value;
  }
  EXPECT_EQ(Text("SELECT xgr FROM contract WHERE htbh = 'HT-A'"), "admin");
  EXPECT_EQ(CallJson("GET", "/api/files/contract/" + std::to_string(IdOf("HT-A")))["data"]["htxgrq"],
            datetime::Date::Today().Format());

  ASSERT_EQ(Batch({{"data", data}, {"field", "htsfgd"}, {"value", "true"}})["code"], 200);
  // The title shows the value as the page words it, 是, not the "true" that was sent.
  EXPECT_EQ(LastLog(), "批量修改：[HT-A_甲], [HT-B_乙], [HT-0_无] 的合同是否归档为：是|2");
  // a date set here is stored as every date is: a one-day range finds it
  ASSERT_EQ(Batch({{"data", data}, {"field", "htqdrq"}, {"value", "2025-01-05"}})["code"], 200);
  EXPECT_EQ(Text("SELECT htqdrq FROM contract WHERE htbh = 'HT-A'"),
            Text("SELECT ?", {datetime::Date::FromYmd(2025, 1, 5).value()}));
  auto listed = CallJson("GET", "/api/files/contract/list?pageSize=10&htqdrqBegin=2025-01-05&htqdrqEnd=2025-01-05");
  // Both contracts are found, so the begin and end dates of the range are inclusive.
  EXPECT_EQ(listed["total"], 2);

  // The field is unknown as well, but the missing contract is what gets reported, so that check
  // comes first.
  EXPECT_EQ(Batch({{"data", {{{"id", 0}}}}, {"field", "nope"}, {"value", "x"}}), Fails("未找到要更新的合同记录"));
  EXPECT_EQ(Batch({{"data", "x"}})["code"], 500);
}

}  // namespace
}  // namespace cv::controller::files
