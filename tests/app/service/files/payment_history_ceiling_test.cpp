#include "app/service/files/payment_history_ceiling.h"

#include <thread>

#include "app/controller/files/contract_record_fixture.h"
#include "app/model/files/payment_history.h"
#include "app/service/files/contract_record_service.h"

namespace cv::testing {
namespace {

using nlohmann::json;

const RecordKindCase& Payments() { return RecordKindCases().front(); }

std::string Refusal(bool update, const std::string& remaining) {
  return std::string(update ? "修改" : "新增") + "收付款记录失败！实际金额不能超过未收(未付)金额，未收(未付)金额为：" + remaining;
}

struct CeilingCase {
  std::string name;
  dal::Value htje;                  // the contract's amount (none: NULL)
  std::vector<std::string> paid;    // actual amounts stored before
  bool update;                      // the write changes the first stored payment
  std::string amount;               // the write's actual amount
  std::string remaining;            // "" passes; else the remainder the refusal shows
};

TEST_F(ContractRecordTest, TheCeilingHoldsThePaidTotalToTheContractAmount) {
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
    std::string htbh = "HT-" + std::to_string(++n);
    MakeContract(htbh, c.htje);
    std::vector<int64_t> stored;
    for (size_t i = 0; i < c.paid.size(); ++i) {
      Exec("INSERT INTO payment_history (htbh, sfbh, sjje) VALUES (?, ?, ?)", {htbh, htbh + "-" + std::to_string(i), c.paid[i]});
      stored.push_back(LastId(Payments()));
    }
    int64_t before = Number("SELECT count(*) FROM payment_history");
    json body = {{"htbh", htbh}, {"sfbh", htbh + "-new"}, {"sjje", c.amount}, {"fpje", "999999"}};
    if (c.update) {
      body["id"] = stored.front();
      body["sfbh"] = htbh + "-0";
    }
    auto reply = c.update ? Change(Payments(), body) : Add(Payments(), body);
    if (c.remaining.empty()) {
      EXPECT_EQ(reply["code"], 200) << reply;
    } else {
      EXPECT_EQ(reply, (json{{"code", 500}, {"msg", Refusal(c.update, c.remaining)}}));
      EXPECT_EQ(Number("SELECT count(*) FROM payment_history"), before);
      if (c.update) {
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
  EXPECT_EQ(reply["msg"].get<std::string>().rfind("读取合同金额失败：", 0), 0u) << reply;
  EXPECT_EQ(Number("SELECT count(*) FROM payment_history"), 0);
}

TEST_F(ContractRecordTest, ThePaidSumIsExact) {
  auto sum = [&](const std::string& htbh) { return CallJson("GET", "/api/files/paymentHistory/getSjjeSum?htbh=" + htbh); };
  EXPECT_EQ(sum("%20%20"), (json{{"code", 500}, {"msg", "合同编号不能为空"}}));
  EXPECT_EQ(sum(""), (json{{"code", 500}, {"msg", "合同编号不能为空"}}));
  EXPECT_EQ(sum("HT-1")["data"], "0");
  for (auto [number, amount] : {std::pair{"S-1", "0.1"}, {"S-2", "0.2"}, {"S-3", "0.7"}})
    ASSERT_EQ(Add(Payments(), {{"htbh", "HT-1"}, {"sfbh", number}, {"sjje", amount}})["code"], 200);
  ASSERT_EQ(Add(Payments(), {{"htbh", "HT-2"}, {"sfbh", "S-4"}, {"sjje", "5"}})["code"], 200);
  EXPECT_EQ(sum("%20HT-1%20"), (json{{"code", 200}, {"msg", "成功"}, {"data", "1"}}));
}

TEST_F(ContractRecordTest, ConcurrentPaymentsNeverPassTheCeilingTogether) {
  MakeContract("HT-1", "100");
  constexpr int kThreads = 8, kEach = 5;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) {
        model::files::PaymentHistory payment;
        payment.Htbh = "HT-1";
        payment.Sfbh = "S-" + std::to_string(t) + "-" + std::to_string(i);
        payment.Sjje = Decimal::FromInt(10);
        (void)service::files::NewContractRecordService<model::files::PaymentHistory>().Create(payment);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Number("SELECT count(*) FROM payment_history"), 10);
  auto paid = service::files::GetSjjeSumByHtbh(dal::AppDB(), "HT-1");
  ASSERT_TRUE(paid.ok()) << paid.error();
  EXPECT_EQ(paid->ToString(), "100");
}

}  // namespace
}  // namespace cv::testing
