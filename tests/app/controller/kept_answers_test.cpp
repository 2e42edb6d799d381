// Answers kept while the data stamp holds (list pages, report pages, the users' stored
// status) follow every change of the data: a write through the program, a write of another
// connection to the same file, a clear, a restore, a change of the schema, and not a write
// that was rolled back; and they, the login check and the user's own information answer
// while another request's statement runs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <future>

#include "app/api_fixture.h"
#include "app/service/system/logininfor_writes.h"
#include "support/running_statement.h"

namespace cv::testing {
namespace {

using nlohmann::json;

const std::string kList = "/api/files/contract/list?pageNum=1&pageSize=20";
const std::string kRemind = "/api/chart/contractRemind/list?remindType=ending&remindDays=30&pageNum=1&pageSize=10";

class KeptAnswersTest : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
    for (const char* htbh : {"HT-1", "HT-2"}) AddContract(htbh);
  }
  static void AddContract(const std::string& htbh) {
    Exec("INSERT INTO contract (htbh, htmc, end_date) VALUES (?, '采购', date('now', 'localtime', '+3 days'))", {htbh});
  }
  // The contract numbers of a page, in its order.
  std::vector<std::string> Numbers(const std::string& path) {
    auto reply = CallJson("GET", path);
    EXPECT_EQ(reply["code"], 200) << path << reply;
    std::vector<std::string> out;
    for (const auto& row : reply["rows"]) out.push_back(row["htbh"]);
    return out;
  }
  // Both pages, asked twice so that the second answer is the kept one.
  void ExpectPages(const std::vector<std::string>& numbers, const std::string& when) {
    for (int kept = 0; kept < 2; ++kept) {
      EXPECT_EQ(Numbers(kList), numbers) << when;
      EXPECT_EQ(Numbers(kRemind), numbers) << when;
    }
  }
  // A write of another connection to the database file.
  static void WriteAside(const std::string& sql) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dal::AppDB().Path().c_str(), &other), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(other);
  }
};

TEST_F(KeptAnswersTest, PagesFollowEveryWrite) {
  ExpectPages({"HT-1", "HT-2"}, "at first");
  AddContract("HT-3");
  ExpectPages({"HT-1", "HT-2", "HT-3"}, "after a write");
  WriteAside("UPDATE contract SET htbh = 'HT-9' WHERE htbh = 'HT-1'");
  ExpectPages({"HT-9", "HT-2", "HT-3"}, "after another connection's write");
  auto undone = dal::AppDB().Transaction([&](dal::Conn& c) {
    EXPECT_TRUE(c.Exec("DELETE FROM contract WHERE htbh = 'HT-2'").ok());
    // read inside the transaction: its rows may yet be undone
    EXPECT_EQ(Numbers(kList), (std::vector<std::string>{"HT-9", "HT-3"}));
    return Status::Error("undo");
  });
  EXPECT_FALSE(undone.ok());
  ExpectPages({"HT-9", "HT-2", "HT-3"}, "after a rolled-back write");
  Exec("ALTER TABLE contract RENAME TO contract_old");
  EXPECT_EQ(CallJson("GET", kList)["code"], 500) << "after the table is gone";
  Exec("ALTER TABLE contract_old RENAME TO contract");
  ExpectPages({"HT-9", "HT-2", "HT-3"}, "after the table is back");
}

TEST_F(KeptAnswersTest, PagesFollowAClearAndARestore) {
  ExpectPages({"HT-1", "HT-2"}, "at first");
  const std::string backup = CallJson("POST", "/api/database/backup/startBackup")["data"]["fileName"];
  ASSERT_EQ(CallJson("POST", "/api/database/clear/clearData", json({{"isContract", true}}).dump())["code"], 200);
  ExpectPages({}, "after the clear");
  auto restored = CallJson("PUT", "/api/database/restore/databaseRestore", json({{"filename", backup}}).dump());
  ASSERT_EQ(restored["code"], 200) << restored;
  ExpectPages({"HT-1", "HT-2"}, "after the restore");
}

TEST_F(KeptAnswersTest, TheLoginCheckFollowsTheStoredStatus) {
  for (int kept = 0; kept < 2; ++kept) EXPECT_EQ(CallJson("GET", "/api/getInfo")["code"], 200);
  WriteAside("UPDATE sys_user SET status = '1' WHERE user_id = 1");
  for (int kept = 0; kept < 2; ++kept) EXPECT_EQ(CallJson("GET", "/api/getInfo")["code"], 601);
  Exec("UPDATE sys_user SET status = '0' WHERE user_id = 1");
  EXPECT_EQ(CallJson("GET", "/api/getInfo")["code"], 200);
}

TEST_F(KeptAnswersTest, KeptPagesAndTheUsersOwnInformationWaitForNoRunningStatement) {
  service::system::DrainLoginLogWrites();  // the login's log row, a write, is in before the pages are kept
  ExpectPages({"HT-1", "HT-2"}, "kept before the long statement");
  auto ask = [this](const std::string& path) {
    return std::async(std::launch::async, [this, path] { return CallJson("GET", path); });
  };
  std::future<json> list, remind, info;
  {
    RunningStatement running(dal::AppDB(), "SELECT id FROM contract");
    list = ask(kList);
    remind = ask(kRemind);
    info = ask("/api/getInfo");
    EXPECT_TRUE(AnswersMeanwhile(list));
    EXPECT_TRUE(AnswersMeanwhile(remind));
    EXPECT_TRUE(AnswersMeanwhile(info));
  }
  EXPECT_EQ(list.get()["rows"].size(), 2u);
  EXPECT_EQ(remind.get()["rows"].size(), 2u);
  auto user = info.get();
  EXPECT_EQ(user["code"], 200) << user;
  EXPECT_EQ(user["user"]["userName"], "admin");
}

}  // namespace
}  // namespace cv::testing
