/*
 * Checks that the payments recorded under a contract number and the amount of the contract holding
 * it cannot pass each other, whichever side is written. Most writes go through the HTTP handlers,
 * while states to start from are often inserted by SQL, which skips the ceiling. Both sides meet
 * on the shared contract number htbh: one compares sjje, summed per number, with htje, and the
 * other compares a new htje with that sum. Refusals are compared by their full message, and the
 * tables are read again to show that nothing was kept.
 */
#include "app/service/files/payment_history_ceiling.h"

#include <functional>
#include <thread>

#include "app/controller/files/contract_record_fixture.h"
#include "app/controller/system/workbook_files.h"
#include "app/model/files/payment_history.h"
#include "app/service/files/contract_record_names.h"

namespace cv::testing {
namespace {

using nlohmann::json;

// The payment kind has to stay first in the list of record kinds, just as the amendment test below
// counts on its own kind at index 2.
const RecordKindCase& Payments() { return RecordKindCases().front(); }

// The remainder is passed as finished text with two decimals, so the expected strings also pin
// down the rounding and the sign shown to the user.
std::string Refusal(bool update, const std::string& remaining) {
  return std::string(update ? "修改" : "新增") + "收付款记录失败！实际金额不能超过未收(未付)金额，未收(未付)金额为：" +
         remaining;
}

// A single write against a contract prepared with an amount and some stored payments. When update
// is true, paid must not be empty, because its first entry is the payment that gets changed.
struct CeilingCase {
  std::string name;
  dal::Value htje;                // the contract's amount (none: NULL)
  std::vector<std::string> paid;  // actual amounts stored before
  bool update;                    // the write changes the first stored payment
  std::string amount;             // the write's actual amount
  std::string remaining;          // "" passes; else the remainder the refusal shows
};

TEST_F(ContractRecordTest, TheCeilingHoldsThePaidTotalToTheContractAmount) {
  // The write passes while its amount is at most htje minus the other payments, and only the
  // message is rounded. With 10.125 and nothing paid, 20 is refused and the remainder reads 10.13;
  // with 10 and 20.125 paid it is -10.125, shown as -10.13. Once the remainder is negative even a
  // payment of 0 is refused, as 0 is more than -10. An update adds its own stored amount back: 100
  // with 60 paid leaves 100 for that payment, not 40.
  const std::vector<CeilingCase> cases = {
      {"a total equal to the contract amount passes", "100", {"60"}, false, "40", ""},
      {"0.01 over is refused", "100", {"60"}, false, "40.01", "40.00"},
      {"the remainder rounds half away from zero", "10.125", {}, false, "20", "10.13"},
      {"a negative remainder keeps its sign", "50", {"60"}, false, "0", "-10.00"},
      {"a negative half rounds away from zero", "10", {"20.125"}, false, "0", "-10.13"},
      {"an update leaves its own amount out", "100", {"60"}, true, "100", ""},
      {"an update 0.01 over", "100", {"60"}, true, "100.01", "100.00"},
      {"0.1 + 0.2 fills 0.30 exactly", "0.30", {"0.1"}, false, "0.2", ""},
      {"nothing is left after 0.1 + 0.2 of 0.3", "0.3", {"0.1", "0.2"}, false, "0.01", "0.00"},
      {"a zero-amount contract refuses a positive payment", "0", {}, false, "0.01", "0.00"},
      {"a zero-amount contract takes a zero payment", "0", {}, false, "0", ""},
      {"an amount never set counts as zero", dal::Value(), {}, false, "1", "0.00"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh contract number per case keeps the payments of earlier cases out of the sum, since
    // the tables are not emptied in between.
    std::string htbh = "HT-" + std::to_string(++n);
    MakeContract(htbh, c.htje);
    std::vector<int64_t> stored;
    for (size_t i = 0; i < c.paid.size(); ++i) {
      Exec("INSERT INTO payment_history (htbh, sfbh, sjje) VALUES (?, ?, ?)",
           {htbh, htbh + "-" + std::to_string(i), c.paid[i]});
      stored.push_back(LastId(Payments()));
    }
    int64_t before = Number("SELECT count(*) FROM payment_history");
    // The fpje value is far above the contract amounts in the table, so the passing cases also
    // show that sjje alone is held to the ceiling.
    json body = {{"htbh", htbh}, {"sfbh", htbh + "-new"}, {"sjje", c.amount}, {"fpje", "999999"}};
    if (c.update) {
      body["id"] = stored.front();
      // Keeps the number the first stored payment already has, so the update changes its amount
      // and not its identity.
      body["sfbh"] = htbh + "-0";
    }
    auto reply = c.update ? Change(Payments(), body) : Add(Payments(), body);
    if (c.remaining.empty()) {
      EXPECT_EQ(reply["code"], 200) << reply;
    } else {
      EXPECT_EQ(reply, (json{{"code", 500}, {"msg", Refusal(c.update, c.remaining)}}));
      EXPECT_EQ(Number("SELECT count(*) FROM payment_history"), before);
      if (c.update) {
        // The row count cannot reveal a changed amount, so a refused update is also checked by
        // reading the stored value.
        EXPECT_EQ(Text("SELECT sjje FROM payment_history WHERE id = ?", {stored.front()}), c.paid.front());
      }
    }
  }

  // A number no contract has sets no ceiling at all.
  EXPECT_EQ(Add(Payments(), {{"htbh", "HT-NONE"}, {"sfbh", "S-x"}, {"sjje", "99999999999.99"}})["code"], 200);
}

TEST_F(ContractRecordTest, AnUpdateIsHeldAgainstTheContractItNames) {
  MakeContract("HT-A", "100");
  MakeContract("HT-B", "50");
  ASSERT_EQ(Add(Payments(), {{"htbh", "HT-A"}, {"sfbh", "S-1"}, {"sjje", "60"}})["code"], 200);
  int64_t moving = LastId(Payments());
  ASSERT_EQ(Add(Payments(), {{"htbh", "HT-B"}, {"sfbh", "S-2"}, {"sjje", "30"}})["code"], 200);

  // Moving the payment to HT-B leaves 50 - 30 = 20 for it. The 60 it had under HT-A plays no part,
  // so 30 is refused and 20 fits exactly.
  json body = {{"id", moving}, {"htbh", "HT-B"}, {"sfbh", "S-1"}, {"sjje", "30"}};
  EXPECT_EQ(Change(Payments(), body)["msg"], Refusal(true, "20.00"));
  body["sjje"] = "20";
  EXPECT_EQ(Change(Payments(), body)["code"], 200);
  EXPECT_EQ(Text("SELECT htbh FROM payment_history WHERE id = ?", {moving}), "HT-B");
}

TEST_F(ContractRecordTest, AFailedContractReadRefusesThePayment) {
  MakeContract("HT-1", "一百元");  // no amount the contract record can hold
  auto reply = Add(Payments(), {{"htbh", "HT-1"}, {"sfbh", "S-1"}, {"sjje", "1"}});
  EXPECT_EQ(reply["code"], 500);
  // Finding the text at position 0 is a starts-with test; the cause that follows the prefix is
  // left open.
  EXPECT_EQ(reply["msg"].get<std::string>().rfind("读取合同金额失败：", 0), 0u) << reply;
  EXPECT_EQ(Number("SELECT count(*) FROM payment_history"), 0);
}

TEST_F(ContractRecordTest, ThePaidSumIsExact) {
  auto sum = [&](const std::string& htbh) {
    return CallJson("GET", "/api/files/paymentHistory/getSjjeSum?htbh=" + htbh);
  };
  // %20 is an encoded space: a number that is blank once trimmed is refused like an empty one,
  // while the last check finds HT-1 despite the spaces around it.
  EXPECT_EQ(sum("%20%20"), (json{{"code", 500}, {"msg", "合同编号不能为空"}}));
  EXPECT_EQ(sum(""), (json{{"code", 500}, {"msg", "合同编号不能为空"}}));
  // A number without payments sums to 0 and is no error.
  EXPECT_EQ(sum("HT-1")["data"], "0");
  for (auto [number, amount] : {std::pair{"S-1", "0.1"}, {"S-2", "0.2"}, {"S-3", "0.7"}})
    ASSERT_EQ(Add(Payments(), {{"htbh", "HT-1"}, {"sfbh", number}, {"sjje", amount}})["code"], 200);
  ASSERT_EQ(Add(Payments(), {{"htbh", "HT-2"}, {"sfbh", "S-4"}, {"sjje", "5"}})["code"], 200);
  // 0.1 + 0.2 + 0.7 has to come out as exactly 1, which binary floating point would not ensure,
  // and the 5 paid under HT-2 stays out.
  EXPECT_EQ(sum("%20HT-1%20"), (json{{"code", 200}, {"msg", "成功"}, {"data", "1"}}));
}

// Forty payments of 10 compete for an amount of 100, so exactly ten must be stored. If reading the
// sum and inserting the row were not one indivisible step, two threads could both see 90 paid and
// both insert.
TEST_F(ContractRecordTest, ConcurrentPaymentsNeverPassTheCeilingTogether) {
  MakeContract("HT-1", "100");
  constexpr int kThreads = 8, kEach = 5;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) {
        model::files::PaymentHistory payment;
        payment.Htbh = "HT-1";
        // Thread and round make the numbers distinct, so a refusal cannot come from a repeated
        // payment number.
        payment.Sfbh = "S-" + std::to_string(t) + "-" + std::to_string(i);
        payment.Sjje = Decimal::FromInt(10);
        (void)service::files::NewPaymentHistoryService().Create(payment);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Number("SELECT count(*) FROM payment_history"), 10);
  auto paid = service::files::GetSjjeSumByHtbh(dal::AppDB(), "HT-1");
  ASSERT_TRUE(paid.ok()) << paid.error();
  EXPECT_EQ(paid->ToString(), "100");
}

// The contract side of the ceiling: a write that leaves a contract's amount below what its
// number has been paid is refused whatever its route, and nothing of it stays.
struct ContractSideCase {
  std::string name;
  // Runs later, inside the loop, after the tables have been reset for the case.
  std::function<json()> write;
  std::string refusal;  // "" passes
};

TEST_F(ContractRecordTest, NoContractWriteLeavesTheAmountBelowWhatIsPaid) {
  auto contract = [](const json& extra) {
    json body = {{"htmc", "合同"}, {"sfklx", "收款"}, {"htzt", "履行中"}, {"htjf", "甲"}, {"htyf", "乙"}};
    body.update(extra);
    return body;
  };
  // These helpers return closures that capture their arguments by value, because the parameters
  // are gone by the time the loop calls the write.
  auto create = [=, this](std::string htbh, std::string htje) {
    return [=, this] {
      return CallJson("POST", "/api/files/contract/addContract", contract({{"htbh", htbh}, {"htje", htje}}).dump());
    };
  };
  auto update = [=, this](std::string htbh, std::string htje) {
    return [=, this] {
      // The id is looked up when the write runs, since the loop deletes and recreates the contract
      // for each case.
      json body = contract({{"id", Number("SELECT id FROM contract WHERE htbh = 'HT-A'")},
                            {"oldHtbh", "HT-A"},
                            {"htbh", htbh},
                            {"htje", htje}});
      return CallJson("POST", "/api/files/contract/updateContract", body.dump());
    };
  };
  auto amend = [this](std::string bgh) {
    return [=, this] {
      return Add(RecordKindCases()[2],
                 {{"htbh", "HT-A"}, {"bgbh", "BG-1"}, {"bgxm", "合同金额"}, {"bgq", "100"}, {"bgh", bgh}});
    };
  };
  auto import = [this](std::string htbh, std::string htje) {
    return [=, this] {
      std::string bytes = WriteWorkbook(
          dir_ / "ceiling.xlsx",
          {{"合同编号", "合同名称", "收付类型", "合同金额", "合同状态", "合同甲方", "合同乙方", "录入日期", "录入人"},
           {htbh, "合同", "收款", htje, "履行中", "甲", "乙", "2025-01-01", "管理员"}});
      // The multipart body is assembled by hand, so its boundary XyZ must match the one announced
      // in kMultipartType.
      std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"c.xlsx\"\r\n\r\n" + bytes +
                         "\r\n--XyZ--\r\n";
      return CallJson("POST", "/api/files/contract/importData", body, {http::testing::kMultipartType});
    };
  };
  auto batchAmount = [this] {
    json body = {{"data", {{{"id", 1}}}}, {"field", "htje"}, {"value", "0"}};
    return CallJson("POST", "/api/files/contract/batchUpdate", body.dump());
  };
  // HT-P has 50 + 30 = 80 paid and HT-A has 60. Renaming HT-A to HT-P brings its payments along,
  // so the new amount is measured against 80 + 60 = 140: 100 is refused and 140 passes.
  const std::vector<ContractSideCase> cases = {
      {"create under a number paid more", create("HT-P", "79.99"), "合同金额不能小于已收(已付)金额 80.00"},
      {"create under a number paid as much", create("HT-P", "80"), ""},
      {"a negative amount where nothing is paid", create("HT-NONE", "-5"), ""},
      {"update lowering the amount", update("HT-A", "59.99"), "合同金额不能小于已收(已付)金额 60.00"},
      {"update to the paid amount", update("HT-A", "60"), ""},
      {"rename onto a number paid more", update("HT-P", "100"), "合同金额不能小于已收(已付)金额 140.00"},
      {"rename onto a number that fits", update("HT-P", "140"), ""},
      {"amendment of the amount", amend("59.99"), "合同金额不能小于已收(已付)金额 60.00"},
      {"amendment to the paid amount", amend("60"), ""},
      {"import under a number paid more", import("HT-P", "79.99"),
       "导入失败，共 1 条数据错误：<br/>1、第 2 行导入失败：合同金额不能小于已收(已付)金额 80.00"},
      {"batch update sets no amount", batchAmount, "不支持的字段: htje"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exec("DELETE FROM contract");
    Exec("DELETE FROM payment_history");
    Exec("DELETE FROM contract_amendment");
    MakeContract("HT-A", "100");
    Exec(
        "INSERT INTO payment_history (htbh, sfbh, sjje) VALUES ('HT-A', 'S-1', '60'), ('HT-P', 'S-2', '50'), "
        "('HT-P', 'S-3', '30')");  // HT-P: paid before any contract holds the number
    // Numbers and amounts are joined into one text, so a lowered amount, a renamed contract or
    // payments moved to another number would all show up as a difference.
    std::string before = Text("SELECT group_concat(htbh || ':' || htje, ',') FROM contract") + "|" +
                         Text("SELECT group_concat(htbh, ',') FROM payment_history");
    auto reply = c.write();
    if (c.refusal.empty()) {
      EXPECT_EQ(reply["code"], 200) << reply;
      continue;
    }
    EXPECT_EQ(reply, (json{{"code", 500}, {"msg", c.refusal}}));
    EXPECT_EQ(Text("SELECT group_concat(htbh || ':' || htje, ',') FROM contract") + "|" +
                  Text("SELECT group_concat(htbh, ',') FROM payment_history"),
              before);
    // A refused amendment must not leave its own record behind either.
    EXPECT_EQ(Number("SELECT count(*) FROM contract_amendment"), 0);
  }
}

// The guard reacts to a change of amount, not to the state it finds: resending 100 passes although
// 150 is paid, while 120 is refused, even though it is an increase, because it is still below 150.
TEST_F(ContractRecordTest, AContractAlreadyOverPaidCanStillBeEditedWithoutTouchingItsAmount) {
  MakeContract("HT-A", "100");
  Exec("INSERT INTO payment_history (htbh, sfbh, sjje) VALUES ('HT-A', 'S-1', '150')");  // stored before the guard
  json body = {{"id", Number("SELECT id FROM contract WHERE htbh = 'HT-A'")},
               {"oldHtbh", "HT-A"},
               {"htbh", "HT-A"},
               {"htmc", "改名"},
               {"htje", "100"}};
  EXPECT_EQ(CallJson("POST", "/api/files/contract/updateContract", body.dump())["code"], 200);
  body["htje"] = "120";
  EXPECT_EQ(CallJson("POST", "/api/files/contract/updateContract", body.dump())["msg"],
            "合同金额不能小于已收(已付)金额 150.00");
}

}  // namespace
}  // namespace cv::testing
