// Requests that race to add the same name: the check and the write share one transaction,
// so exactly one of them stores it and every other is refused.
#include <atomic>
#include <barrier>
#include <thread>

#include "app/api_fixture.h"

namespace cv::testing {
namespace {

using nlohmann::json;

// A write that adds NAME (replaced in the body) and the count of rows holding it.
struct Add {
  std::string method, path, body, count;
};

const std::vector<Add> kAdds{
    {"POST", "/api/baseset/status/addStatus", R"({"status":"NAME"})",
     "SELECT count(*) FROM status_set WHERE status = ?"},
    {"POST", "/api/baseset/salesperson/addSalesperson", R"({"salesperson":"NAME"})",
     "SELECT count(*) FROM salesperson_set WHERE salesperson = ?"},
    {"POST", "/api/baseset/contractCategory", R"({"categoryName":"NAME","pid":0})",
     "SELECT count(*) FROM contract_category_set WHERE category_name = ?"},
    {"POST", "/api/system/role", R"({"roleName":"NAME","roleSort":3,"status":"0"})",
     "SELECT count(*) FROM sys_role WHERE role_name = ?"},
    {"POST", "/api/system/user", R"({"userName":"NAME","nickName":"同名","password":"secret12"})",
     "SELECT count(*) FROM sys_user WHERE user_name = ?"},
    {"POST", "/api/system/menu", R"({"menuName":"NAME","parentId":0,"orderNum":1,"menuType":"M"})",
     "SELECT count(*) FROM sys_menu WHERE menu_name = ?"},
    {"POST", "/api/files/partnerManagement/addPartner", R"({"dwbh":"NAME","dwmc":"同名"})",
     "SELECT count(*) FROM partner_management WHERE dwbh = ?"},
};

class ConcurrentAddsTest : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }
};

TEST_F(ConcurrentAddsTest, OneOfManyRacingAddsStoresTheName) {
  constexpr int kThreads = 8, kRounds = 20;
  for (const auto& add : kAdds) {
    int broken = 0;  // rounds where not exactly one request stored the name
    for (int round = 0; round < kRounds; ++round) {
      std::string name = "same" + std::to_string(round);
      std::string body = add.body;
      body.replace(body.find("NAME"), 4, name);
      std::barrier start(kThreads);
      std::atomic<int> stored = 0;
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
          start.arrive_and_wait();
          auto reply = json::parse(Call(add.method, add.path, body).body, nullptr, false);
          if (reply.value("code", 0) == 200) ++stored;
        });
      }
      for (auto& thread : threads) thread.join();
      if (stored != 1 || Number(add.count, {name}) != 1) ++broken;
    }
    EXPECT_EQ(broken, 0) << add.path;
  }
}

}  // namespace
}  // namespace cv::testing
