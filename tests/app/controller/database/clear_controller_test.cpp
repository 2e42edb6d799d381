/*
 * Exercises the two clearing endpoints, by flag and by date range, and checks their effect in both
 * the database tables and the upload folder. The fixture first fills the tables and writes a real
 * attachment file, so an emptied table or a removed file shows up as a change. Tests send a JSON
 * body of flags, compare the reply, then count rows with SQL and look for files on disk. The same
 * seed data, contract HT-1 with one attachment and one row per record table, underlies the
 * expected counts. A test that adds rows must allow for it.
 */
#include "app/controller/database/clear_controller.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/api_fixture.h"
#include "app/service/system/logininfor_writes.h"

namespace cv::controller::database {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every table a clear can touch holds rows; the tree roots have children.
class ClearControllerTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the statements after it need the fixture's database. The
    // two INSERT OR IGNORE statements in the list tolerate a root row that is already there.
    ApiTest::SetUp();
    // NOLINTBEGIN(bugprone-suspicious-missing-comma): the two long statements are each one literal split in two
    for (const char* sql : {
             "INSERT INTO status_set (status) VALUES ('执行中')",
             "INSERT INTO form_set (form) VALUES ('书面')",
             "INSERT INTO performance_set (performance) VALUES ('一次')",
             "INSERT INTO payment_set (payment) VALUES ('转账')",
             "INSERT INTO currencytype_set (currencytype) VALUES ('人民币')",
             "INSERT INTO liable_party_set (liable_party) VALUES ('张三')",
             "INSERT INTO salesperson_set (salesperson) VALUES ('李四')",
             "INSERT INTO partner_management (dwmc) VALUES ('甲公司')",
             "INSERT OR IGNORE INTO liable_department_set (id, depart_name, pid, haschild) VALUES (0, '责任部门', -1, "
             "0)",
             "INSERT OR IGNORE INTO partner_category_set (id, partner_name, pid, haschild) VALUES (0, '往来单位分类', "
             "-1, 0)",
         })
      Exec(sql);
    // NOLINTEND(bugprone-suspicious-missing-comma)
    for (const char* tree :
         {"project_type_set", "contract_category_set", "liable_department_set", "partner_category_set"}) {
      // Root 0 is marked as having children and gets child 5. Without both, a clear that forgot to
      // reset haschild or left the child behind would look the same as a correct one.
      Exec(std::string("UPDATE ") + tree + " SET haschild = 1 WHERE id = 0");
      Exec(std::string("INSERT INTO ") + tree + " (id, pid, haschild) VALUES (5, 0, 0)");
    }
    Exec("INSERT INTO sys_oper_log (title) VALUES ('x')");
    Exec("INSERT INTO sys_logininfor (user_name) VALUES ('x')");
    // The contract is signed on the last day of March and its records are dated in the middle of
    // the month. The date-range test relies on the signing date to check that the end day is
    // included.
    AddContract("HT-1", "2024-03-31 00:00:00+08:00");
    AddRecords("HT-1", "2024-03-15 00:00:00+08:00");
    LoginAsAdmin();
  }

  // A contract with one attachment file; returns its id.
  int64_t AddContract(const std::string& htbh, const std::string& signed_) {
    // The id is read back with max(id), which works because the row just inserted has the highest
    // id. The file is really written to disk so that tests can tell a removed row from a removed
    // file.
    Exec("INSERT INTO contract (htbh, htqdrq) VALUES (?, ?)", {htbh, signed_});
    int64_t id = Number("SELECT max(id) FROM contract");
    dir_.Write("upFiles/Contract/" + htbh + ".pdf", "pdf");
    Exec("INSERT INTO contract_attachments (contract_id, file_path) VALUES (?, ?)",
         {id, "/upFiles/Contract/" + htbh + ".pdf"});
    return id;
  }
  void AddRecords(const std::string& htbh, const dal::Value& date) {
    // One row goes into each record table, tied to the contract by htbh and not by id. Each table
    // has its own date column, so a new record table needs its own statement here.
    Exec("INSERT INTO payment_history (htbh, sfrq) VALUES (?, ?)", {htbh, date});
    Exec("INSERT INTO contract_execution (htbh, zxrq) VALUES (?, ?)", {htbh, date});
    Exec("INSERT INTO contract_amendment (htbh, bgrq) VALUES (?, ?)", {htbh, date});
    Exec("INSERT INTO contract_breach (htbh, wyksrq) VALUES (?, ?)", {htbh, date});
    Exec("INSERT INTO contract_claim (htbh, sprq) VALUES (?, ?)", {htbh, date});
  }
  json Clear(const json& flags) { return CallJson("POST", "/api/database/clear/clearData", flags.dump()); }
  json ClearByDate(const json& body) { return CallJson("POST", "/api/database/clear/clearDataByDate", body.dump()); }
  // The argument is pasted straight after FROM, so a caller may add a condition, as in
  // "sys_role_menu WHERE role_id = 1". Pass only text written in the test itself.
  static int64_t Rows(const std::string& table) { return Number("SELECT count(*) FROM " + table); }
  bool Exists(const std::string& relative) const { return fs::exists(dir_.path() / relative); }
};

// Compared as a whole JSON value, so an extra key in the reply fails a test just as a wrong
// message does.
const json kCleared = json::parse(R"({"code":200,"msg":"数据清除成功"})");

// The login row is written after the login's reply; emptying the log right after must not
// leave it to arrive later.
TEST_F(ClearControllerTest, ALoginJustBeforeEmptyingTheLoginLogGoesWithIt) {
  // Two endpoints empty the login log, the general clear and the log's own clean call. Both must
  // hold back the late row.
  const struct {
    const char* method;
    const char* target;
    const char* body;
  } empties[] = {{"POST", "/api/database/clear/clearData", R"({"isLoginLog":true})"},
                 {"DELETE", "/api/system/logininfor/clean", ""}};
  for (const auto& e : empties)
    for (int i = 0; i < 10; ++i) {
      // A fresh login in each round puts a new row on its way just before the log is emptied. Ten
      // rounds give a timing-dependent failure more chances to show.
      LoginAsAdmin();
      ASSERT_EQ(CallJson(e.method, e.target, e.body).value("code", 0), 200) << e.target;
      // Waits for pending log writes before counting. Without it a late row could arrive after the
      // count and the test would pass wrongly.
      service::system::DrainLoginLogWrites();
      ASSERT_EQ(Rows("sys_logininfor"), 0) << e.target << " after login " << i;
    }
}

// The flags are sent one after another without refilling the tables, so the set of emptied tables
// grows. After isStatus and isForm it holds status_set and form_set, and the other listed tables
// must still have rows.
TEST_F(ClearControllerTest, EachFlagEmptiesItsOwnTablesOnly) {
  const std::vector<std::string> tables = {
      "status_set",         "form_set",        "performance_set",    "payment_set",     "currencytype_set",
      "liable_party_set",   "salesperson_set", "partner_management", "payment_history", "contract_execution",
      "contract_amendment", "contract_breach", "contract_claim",     "sys_oper_log",    "sys_logininfor"};
  const struct {
    const char* flag;
    std::vector<std::string> emptied;
  } cases[] = {
      {"isStatus", {"status_set"}},
      {"isForm", {"form_set"}},
      {"isPerformance", {"performance_set"}},
      {"isPayment", {"payment_set"}},
      {"isCurrencytype", {"currencytype_set"}},
      {"isLiableParty", {"liable_party_set"}},
      {"isSalesperson", {"salesperson_set"}},
      {"isPartnerManagement", {"partner_management"}},
      {"isPaymentInfo", {"payment_history"}},
      {"isExecutionInfo", {"contract_execution"}},
      {"isAmendmentInfo", {"contract_amendment"}},
      {"isBreachInfo", {"contract_breach"}},
      {"isClaimInfo", {"contract_claim"}},
      {"isOperLog", {"sys_oper_log"}},
      {"isLoginLog", {"sys_logininfor"}},
  };
  EXPECT_EQ(Clear(json::object()), kCleared);  // no flag: nothing changes
  std::set<std::string> empty;
  for (const auto& c : cases) {
    // The extra isUsers set to false shows that a flag which is present but false does nothing.
    ASSERT_EQ(Clear({{c.flag, true}, {"isUsers", false}}), kCleared) << c.flag;
    empty.insert(c.emptied.begin(), c.emptied.end());
    // Compares in both directions: a table in the set must be empty, and one outside it must not
    // be. This catches a flag that empties a neighbour's table as well as one that does nothing.
    for (const auto& t : tables) EXPECT_EQ(Rows(t) == 0, empty.count(t) == 1) << c.flag << ": " << t;
  }
  EXPECT_EQ(Rows("contract"), 1);  // the record flags leave the contract and its files
  EXPECT_EQ(Rows("contract_attachments"), 1);
  EXPECT_TRUE(Exists("upFiles/Contract/HT-1.pdf"));
  // These tables have no flag among the cases, so they must come through the whole series with
  // their rows.
  EXPECT_GT(Rows("fieldshow"), 0);
  EXPECT_EQ(Rows("baseset"), 1);
}

TEST_F(ClearControllerTest, EveryTreeKeepsOnlyItsRootWithNoChildren) {
  const std::pair<const char*, const char*> trees[] = {{"isProjectType", "project_type_set"},
                                                       {"isCategory", "contract_category_set"},
                                                       {"isLiableDepartment", "liable_department_set"},
                                                       {"isPartner", "partner_category_set"}};
  for (const auto& [flag, table] : trees) {
    ASSERT_EQ(Clear({{flag, true}}), kCleared);
    // Joins the row count and the largest haschild into one number. One row with haschild 0 gives
    // '1' and '0', so 10. A surviving child would give a number starting with 2, and a root still
    // marked as a parent would give 11.
    EXPECT_EQ(Number(std::string("SELECT CAST(count(*) || max(haschild) AS INTEGER) FROM ") + table), 10)
        << table;  // 1 row, haschild 0
  }
}

TEST_F(ClearControllerTest, ContractsGoWithEveryRecordAndTheirFilesAfterTheCommit) {
  // isPaymentInfo is false, yet payment_history is expected to be empty: clearing contracts takes
  // their records along whatever the record's own flag says.
  ASSERT_EQ(Clear({{"isContract", true}, {"isPaymentInfo", false}}), kCleared);
  for (const char* t : {"contract", "contract_attachments", "payment_history", "contract_execution",
                        "contract_amendment", "contract_breach", "contract_claim"})
    EXPECT_EQ(Rows(t), 0) << t;
  EXPECT_FALSE(Exists("upFiles/Contract/HT-1.pdf"));
}

TEST_F(ClearControllerTest, AClearThatFailsKeepsEveryRowAndEveryFile) {
  // Dropping the table makes one statement fail after others have run. That status_set and the
  // attachment rows are still there shows that the whole request is undone together, and that
  // files are not removed before the rows are settled.
  Exec("DROP TABLE contract_claim");  // the last record table's statement fails
  auto reply = Clear({{"isStatus", true}, {"isContract", true}});
  EXPECT_EQ(reply["code"], 500);
  // rfind with position 0 tests for a prefix. Only the fixed part is compared, because the
  // database's own error text follows it.
  EXPECT_EQ(reply["msg"].get<std::string>().rfind("清除合同索赔情况数据失败: ", 0), 0u) << reply;
  EXPECT_EQ(Rows("status_set"), 1);
  EXPECT_EQ(Rows("contract_attachments"), 1);
  EXPECT_EQ(Rows("payment_history"), 1);
  EXPECT_TRUE(Exists("upFiles/Contract/HT-1.pdf"));
}

TEST_F(ClearControllerTest, UsersAndRolesButTheAdministratorsGoWithTheirLinksAndAvatars) {
  int64_t role = MakeRole("普通", {});
  // zhang holds the new role and role 1, while li holds only the new one. Clearing roles must
  // therefore cut one of zhang's links and keep the other.
  int64_t user = MakeUser("zhang", {role, 1});
  MakeUser("li", {role});
  Exec("UPDATE sys_user SET avatar = '/upFiles/avatar/zhang.png' WHERE user_id = ?", {user});
  // The stored path climbs out of the upload folder to outside.png, a file that is really created
  // below, so a removal that followed the path would be noticed.
  Exec("UPDATE sys_user SET avatar = '/upFiles/../../outside.png' WHERE user_name = 'li'");
  Exec("UPDATE sys_user SET avatar = '/upFiles/avatar/admin.png' WHERE user_id = 1");
  // User 1 also gets the role that will be removed. This link must go although the user stays.
  Exec("INSERT INTO sys_user_role (user_id, role_id) VALUES (1, ?)", {role});
  dir_.Write("upFiles/avatar/zhang.png", "z");
  dir_.Write("upFiles/avatar/admin.png", "a");
  dir_.Write("outside.png", "o");
  // Taken before the clear, so the comparison below does not depend on how many menus the fixture
  // gives role 1.
  int64_t adminMenus = Rows("sys_role_menu WHERE role_id = 1");

  // Roles alone: no link to a removed role is left behind.
  ASSERT_EQ(Clear({{"isRole", true}}), kCleared);
  EXPECT_EQ(Number("SELECT CAST(group_concat(role_id) AS INTEGER) FROM sys_role"), 1);
  EXPECT_EQ(Rows("sys_user_role WHERE role_id != 1"), 0);
  EXPECT_EQ(Rows("sys_role_menu WHERE role_id != 1"), 0);
  EXPECT_EQ(Rows("sys_role_menu WHERE role_id = 1"), adminMenus);
  // User 1, zhang and li are still there: the role flag alone removes no user.
  EXPECT_EQ(Rows("sys_user"), 3);

  ASSERT_EQ(Clear({{"isUsers", true}}), kCleared);
  EXPECT_EQ(Number("SELECT CAST(group_concat(user_id) AS INTEGER) FROM sys_user"), 1);
  // The administrator's link to role 1 must outlast both clears, since losing it would leave the
  // account without its role.
  EXPECT_EQ(Rows("sys_user_role WHERE user_id = 1 AND role_id = 1"), 1);
  EXPECT_FALSE(Exists("upFiles/avatar/zhang.png"));
  EXPECT_TRUE(Exists("upFiles/avatar/admin.png"));
  EXPECT_TRUE(Exists("outside.png"));  // a stored path that leads out removes nothing
  // The session opened in the set-up must still work after the other users and roles are gone.
  EXPECT_EQ(CallJson("GET", "/api/getInfo")["code"], 200);
}

TEST_F(ClearControllerTest, ARangeIncludesItsEndDayForRecordsAndContracts) {
  // Removes the fixture's payment row so that only the dates listed here count. They lie just
  // before, on and just after both ends of March, and one end-day value has no time part.
  Exec("DELETE FROM payment_history");
  for (const char* d : {"2024-02-29 00:00:00+08:00", "2024-03-01 00:00:00+08:00", "2024-03-31 00:00:00+08:00",
                        "2024-03-31", "2024-04-01 00:00:00+08:00"})
    Exec("INSERT INTO payment_history (htbh, sfrq) VALUES ('HT-1', ?)", {std::string(d)});
  Exec("INSERT INTO payment_history (htbh, sfrq) VALUES ('HT-1', NULL)");
  AddContract("HT-2", "2024-04-01 00:00:00+08:00");

  EXPECT_EQ(ClearByDate({{"startDate", "2024-03-01"}, {"endDate", ""}, {"isPaymentInfoByDate", true}}),
            json::parse(R"({"code":500,"msg":"请选择完整的时间范围"})"));
  // Five dated rows and one without a date: the request refused for its empty end date has removed
  // nothing.
  EXPECT_EQ(Rows("payment_history"), 6);

  auto reply = ClearByDate({{"startDate", "2024-03-01"},
                            {"endDate", "2024-03-31"},
                            {"isPaymentInfoByDate", true},
                            {"isContractByDate", true}});
  EXPECT_EQ(reply, json::parse(R"({"code":200,"msg":"按时间段数据清除成功"})"));
  auto left = dal::AppDB().Run([](dal::Conn& c) {
    // group_concat skips nulls, so ifnull turns the undated row into the word null. Otherwise its
    // survival would not show in the result.
    return c.Scalar("SELECT group_concat(ifnull(substr(sfrq, 1, 10), 'null'), ',') FROM payment_history ORDER BY id");
  });
  // From the six rows, 1 March and both forms of 31 March are gone. The days just outside the
  // range and the undated row remain.
  EXPECT_EQ(dal::ToText(*left), "2024-02-29,2024-04-01,null");
  // The contract signed on the end day goes with its attachment; its other records stay.
  EXPECT_EQ(Number("SELECT count(*) FROM contract WHERE htbh = 'HT-1'"), 0);
  // HT-2, signed on 1 April, is the one left, with its own attachment row and file.
  EXPECT_EQ(Rows("contract"), 1);
  EXPECT_EQ(Rows("contract_attachments"), 1);
  EXPECT_FALSE(Exists("upFiles/Contract/HT-1.pdf"));
  EXPECT_TRUE(Exists("upFiles/Contract/HT-2.pdf"));
  // The fixture's execution record is dated 15 March, inside the range, but its own flag was not
  // sent. Clearing contracts by date leaves such records, unlike the isContract flag.
  EXPECT_EQ(Rows("contract_execution"), 1);

  // A start after the end removes nothing and still succeeds.
  EXPECT_EQ(ClearByDate({{"startDate", "2024-05-01"}, {"endDate", "2024-01-01"}, {"isContractByDate", true}})["code"],
            200);
  EXPECT_EQ(Rows("contract"), 1);
}

// With 40000 contracts in the range, a delete that bound one parameter per id would pass SQLite's
// default limit of 32766 and fail.
TEST_F(ClearControllerTest, ARangeOfManyContractsBindsNoListOfIds) {
  Exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000)"
      " INSERT INTO contract (htbh, htqdrq) SELECT 'M-' || i, '2024-06-01 00:00:00+08:00' FROM n");
  // Gives an attachment row to each contract, HT-1 included, which then has two. The file they
  // name was never written, so this also shows that an absent file does not make the clear fail.
  Exec(
      "INSERT INTO contract_attachments (contract_id, file_path) SELECT id, '/upFiles/Contract/none.pdf' FROM "
      "contract");
  // Start and end are the same day, which must select that whole day and not an empty range.
  auto reply = ClearByDate({{"startDate", "2024-06-01"}, {"endDate", "2024-06-01"}, {"isContractByDate", true}});
  EXPECT_EQ(reply["code"], 200) << reply;
  EXPECT_EQ(Rows("contract"), 1);
  EXPECT_EQ(Rows("contract_attachments"), 2);  // both of the contract outside the range
}

}  // namespace
}  // namespace cv::controller::database
