// Checks the shipped database that the build makes from db/schema.sql and db/seed.sql: the
// program never creates tables or first rows, so whatever is missing here fails at run time.
#include <crypt.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

// Holds one read-only connection for the whole suite, opened before the first test and closed
// after the last. The handle is static, so the query helpers are static too and work outside a
// test object. Since no test can write through it, the tests share the file without depending on
// their order.
class SeedDbTest : public testing::Test {
 protected:
  // Opening without SQLITE_OPEN_CREATE matters: a wrong path then fails here with the path in the
  // message, instead of producing a new empty database in which every table seems to be missing.
  static void SetUpTestSuite() {
    ASSERT_EQ(sqlite3_open_v2(CV_SEED_DB, &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << CV_SEED_DB;
  }
  // sqlite3_close accepts a null handle, so this also holds when the open gave none. Clearing the
  // pointer keeps a closed handle from being used again.
  static void TearDownTestSuite() {
    sqlite3_close(db_);
    db_ = nullptr;
  }

  // Every row of a query as texts (NULL reads as "<null>"); a bad statement fails the test.
  static std::vector<Row> Query(const std::string& sql) {
    std::vector<Row> rows;
    sqlite3_stmt* stmt = nullptr;
    // The length of -1 makes SQLite read up to the terminating zero, and only the first statement
    // in the text is compiled. On failure stmt stays null, so the early return has nothing to
    // finalize. ADD_FAILURE doesn't stop the caller: it goes on with an empty result, but the test
    // is already marked as failed.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      Row row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        // SQLite converts numbers to text here, which is why the tests compare with "1" and not 1.
        // The pointer is only good until the next step or finalize, so the text is copied into the
        // row at once. The null check comes first because a std::string can't be built from a null
        // pointer.
        const unsigned char* text = sqlite3_column_text(stmt, i);
        row.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
      }
      rows.push_back(std::move(row));
    }
    // A statement that is not finalized would make sqlite3_close refuse with SQLITE_BUSY when the
    // suite ends.
    sqlite3_finalize(stmt);
    return rows;
  }

  // Gives the first value of each row, in the order of the query, and drops the other columns. It
  // goes through Query, so NULL reads as "<null>" here too, and a query without rows gives an
  // empty list.
  static std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> values;
    for (const Row& row : Query(sql)) values.push_back(row.at(0));
    return values;
  }

  static sqlite3* db_;
};

// A static data member that is not inline needs this one definition outside the class, or the
// program doesn't link.
sqlite3* SeedDbTest::db_ = nullptr;

// Table -> its columns in order. A column written "name:TYPE" must be declared with that type:
// dates come back as time values only from DATE and DATETIME columns, amounts need two places.
const std::map<std::string, std::vector<std::string>> kTables = {
    {"sys_user",
     {"user_id", "user_name", "nick_name", "email", "phonenumber", "sex", "avatar", "password", "login_date:DATETIME",
      "status", "create_by", "create_time:DATETIME", "update_by", "update_time:DATETIME", "remark"}},
    {"sys_role",
     {"role_id", "role_name", "role_sort", "menu_check_strictly", "status", "create_by", "create_time:DATETIME",
      "update_by", "update_time:DATETIME", "remark"}},
    {"sys_menu",
     {"menu_id",
      "menu_name",
      "parent_id",
      "order_num",
      "path",
      "component",
      "query",
      "route_name",
      "is_frame",
      "is_cache",
      "menu_type",
      "visible",
      "perms",
      "icon",
      "status",
      "create_by",
      "create_time:DATETIME",
      "update_by",
      "update_time:DATETIME",
      "remark"}},
    {"sys_user_role", {"user_id", "role_id"}},
    {"sys_role_menu", {"role_id", "menu_id"}},
    {"sys_logininfor", {"info_id", "user_name", "status", "msg", "login_time:DATETIME"}},
    {"sys_oper_log", {"oper_id", "title", "business_type", "oper_name", "status", "oper_time:DATETIME"}},
    {"baseset",
     {"id",
      "partner_left_width",
      "wldwid_length",
      "wldwid_is_add",
      "htid_add",
      "sfkid_add",
      "htbgid_add",
      "htwyid_add",
      "htspid_add",
      "httx_alert",
      "httx_days",
      "last_back_date:DATETIME",
      "is_auto_back_every_day",
      "is_auto_back_every_week",
      "time_of_every_day_backup",
      "time_of_every_week_backup",
      "week_of_every_week_backup",
      "isPic",
      "background_picurl",
      "is_nick_name",
      "is_reminder_loginfo",
      "loginfo_number",
      "is_reminder_operinfo",
      "oper_number"}},
    {"contract",
     {"id",
      "htbh",
      "htmc",
      "htfl",
      "sfklx",
      "htje:decimal(18,2)",
      "money_type",
      "jsfs",
      "htqdrq:DATE",
      "htzt",
      "ssxm",
      "htxs",
      "htzxfs",
      "zrbm",
      "zrr",
      "htbd",
      "start_date:DATE",
      "end_date:DATE",
      "htjf",
      "htjf_fzr",
      "htyf",
      "htyf_fzr",
      "htzynr",
      "htycqk",
      "swhtwz",
      "htsfgd",
      "ywy",
      "htlrrq:DATE",
      "lrr",
      "xgr",
      "htxgrq:DATE",
      "remarks",
      "zdy1",
      "zdy2",
      "zdy3",
      "zdy4",
      "zdy5",
      "zdy6"}},
    {"contract_execution",
     {"id", "htbh", "zxrq:DATE", "htzxqksm", "zxjd", "zrr", "lrr", "lrrq:DATE", "xgr", "xgrq:DATE"}},
    {"payment_history",
     {"id", "htbh", "sfbh", "jsfs", "fpje:decimal(18,2)", "sjje:decimal(18,2)", "sfrq:DATE", "remarks", "lrr",
      "lrrq:DATE", "xgr", "xgrq:DATE"}},
    {"contract_amendment",
     {"id", "htbh", "bgbh", "sqrq:DATE", "sqr", "bgxm", "bgq", "bgh", "bgsm", "bgrq:DATE", "pzr", "pzrq:DATE",
      "remarks", "lrr", "lrrq:DATE", "xgr", "xgrq:DATE"}},
    {"contract_breach",
     {"id", "htbh", "wybh", "dfdsr", "htjd", "wyje:decimal(18,2)", "wyyy", "clcx", "cljg", "wyksrq:DATE", "wyjsrq:DATE",
      "remarks", "lrr", "lrrq:DATE", "xgr", "xgrq:DATE"}},
    {"contract_claim",
     {"id", "htbh", "spbh", "sprq:DATE", "spyj", "spfs", "spje:decimal(18,2)", "spyy", "remarks", "lrr", "lrrq:DATE",
      "xgr", "xgrq:DATE"}},
    {"contract_attachments", {"id", "contract_id", "file_path"}},
    {"fieldshow", {"id", "t_name", "field_name", "f_name", "is_show", "f_width", "index_id", "align"}},
    {"partner_management",
     {"id", "dwbh", "dwmc", "pyjm", "flmc", "lxr", "lxdh", "mobile", "lxcz", "lxdz", "email", "yhzh", "gsfr", "shuihao",
      "remarks"}},
    {"contract_category_set", {"id", "category_name", "pyjm", "pid", "haschild"}},
    {"liable_department_set", {"id", "depart_name", "pyjm", "pid", "haschild"}},
    {"project_type_set", {"id", "type_name", "pyjm", "pid", "haschild"}},
    {"partner_category_set", {"id", "partner_name", "pyjm", "pid", "haschild"}},
    {"status_set", {"id", "status"}},
    {"form_set", {"id", "form"}},
    {"performance_set", {"id", "performance"}},
    {"currencytype_set", {"id", "currencytype"}},
    {"payment_set", {"id", "payment"}},
    {"liable_party_set", {"id", "liable_party", "pyjm"}},
    {"salesperson_set", {"id", "salesperson", "pyjm"}},
    {"custom_field_set", {"id", "field_name", "old_name", "new_name"}},
};

// Every permission string that a route guard or a page button asks for, and the three that
// guard restore, data clearing and backup removal.
const std::vector<std::string> kPermissions = {
    "baseset:category:list",
    "baseset:currencytype:list",
    "baseset:customField:list",
    "baseset:form:list",
    "baseset:liableDepartment:list",
    "baseset:liableParty:list",
    "baseset:partner:list",
    "baseset:payment:list",
    "baseset:performance:list",
    "baseset:projectType:list",
    "baseset:salesperson:list",
    "baseset:status:list",
    "chart:amendmentInfo:export",
    "chart:amendmentInfo:list",
    "chart:amendmentInfo:print",
    "chart:breachInfo:export",
    "chart:breachInfo:list",
    "chart:breachInfo:print",
    "chart:claimInfo:export",
    "chart:claimInfo:list",
    "chart:claimInfo:print",
    "chart:contractRemind:export",
    "chart:contractRemind:list",
    "chart:contractRemind:print",
    "chart:executionInfo:export",
    "chart:executionInfo:list",
    "chart:executionInfo:print",
    "chart:partnerSum:export",
    "chart:partnerSum:print",
    "chart:paymentInfo:export",
    "chart:paymentInfo:list",
    "chart:paymentInfo:print",
    "chart:paymentSum:export",
    "chart:paymentSum:list",
    "chart:paymentSum:print",
    "chart:salespersonSum:export",
    "chart:salespersonSum:print",
    "database:databackup:autoset",
    "database:databackup:view",
    "files:amendment:add",
    "files:amendment:delete",
    "files:amendment:edit",
    "files:amendment:export",
    "files:breach:add",
    "files:breach:delete",
    "files:breach:edit",
    "files:breach:export",
    "files:claim:add",
    "files:claim:delete",
    "files:claim:edit",
    "files:claim:export",
    "files:contract:add",
    "files:contract:addcopy",
    "files:contract:delete",
    "files:contract:edit",
    "files:contract:export",
    "files:contract:import",
    "files:contract:list",
    "files:contract:print",
    "files:contract:table",
    "files:contract:view",
    "files:execution:add",
    "files:execution:delete",
    "files:execution:edit",
    "files:execution:export",
    "files:partnerManagement:add",
    "files:partnerManagement:delete",
    "files:partnerManagement:edit",
    "files:partnerManagement:export",
    "files:partnerManagement:import",
    "files:partnerManagement:list",
    "files:partnerManagement:print",
    "files:payment:add",
    "files:payment:delete",
    "files:payment:edit",
    "files:payment:export",
    "system:logininfor:export",
    "system:logininfor:list",
    "system:logininfor:remove",
    "system:menu:add",
    "system:menu:edit",
    "system:menu:list",
    "system:menu:remove",
    "system:operlog:export",
    "system:operlog:list",
    "system:operlog:remove",
    "system:role:add",
    "system:role:edit",
    "system:role:export",
    "system:role:list",
    "system:role:remove",
    "system:role:user",
    "system:user:add",
    "system:user:edit",
    "system:user:export",
    "system:user:import",
    "system:user:list",
    "system:user:remove",
    "system:user:resetPwd",
    "system:user:role",
    // destructive maintenance
    "database:datarestore:restore",
    "database:dataclear:clear",
    "database:databackup:delete",
};

// The page modules that the navigation offers (the menu page is never offered).
const std::set<std::string> kPageModules = {
    "files/contract/index",       "files/partnerManagement/index",
    "chart/paymentInfo/index",    "chart/paymentSum/index",
    "chart/partnerSum/index",     "chart/salespersonSum/index",
    "chart/executionInfo/index",  "chart/amendmentInfo/index",
    "chart/breachInfo/index",     "chart/claimInfo/index",
    "chart/contractRemind/index", "chart/contractCount/index",
    "baseset/category/index",     "baseset/liableDepartment/index",
    "baseset/projectType/index",  "baseset/partner/index",
    "baseset/status/index",       "baseset/form/index",
    "baseset/performance/index",  "baseset/currencytype/index",
    "baseset/payment/index",      "baseset/liableParty/index",
    "baseset/salesperson/index",  "baseset/customField/index",
    "system/user/index",          "system/role/index",
    "system/logininfor/index",    "system/operlog/index",
    "system/others/index",        "softinfo/about/index",
    "database/databackup/index",  "database/datarestore/index",
    "database/dataclear/index",
};

// Compares the schema with kTables in both directions: first each expected table column by column,
// then the set of table names, so that a table added to the schema without an entry in kTables
// fails as well.
TEST_F(SeedDbTest, EveryTableHasItsColumnsInOrderWithTheirTypes) {
  std::set<std::string> expected_tables;
  for (const auto& [table, columns] : kTables) {
    expected_tables.insert(table);
    std::vector<std::string> names, types;
    // Each row of table_info is position, name, declared type and so on, hence the indexes 1 and
    // 2. For a table that doesn't exist SQLite returns no rows instead of an error, so a missing
    // table shows up as an empty name list in the comparison below.
    for (const Row& info : Query("PRAGMA table_info(" + table + ")")) {
      names.push_back(info.at(1));
      types.push_back(info.at(2));
    }
    std::vector<std::string> expected_names;
    for (const std::string& entry : columns) {
      // Splits an entry at its first colon: "htje:decimal(18,2)" gives the name htje and the type
      // decimal(18,2). For "htbh" find returns npos, substr then takes the whole entry, and the
      // type goes unchecked.
      const auto colon = entry.find(':');
      expected_names.push_back(entry.substr(0, colon));
      if (colon == std::string::npos) continue;
      // The type is looked up by column name and not by position, so one missing or moved column
      // doesn't produce a false type failure for those after it. A name that isn't found is
      // skipped here because the comparison of the full lists reports it.
      const auto at = std::find(names.begin(), names.end(), expected_names.back());
      if (at != names.end()) {
        // The declared type is compared as written, letter case included: "date" in the schema
        // would not match "DATE" in the table above.
        EXPECT_EQ(types[at - names.begin()], entry.substr(colon + 1)) << table << "." << *at;
      }
    }
    // Comparing whole vectors makes order and number count: an extra, missing or swapped column
    // fails, even where the entry names no type.
    EXPECT_EQ(names, expected_names) << table;
  }
  // The filter leaves out SQLite's own tables, such as sqlite_sequence, which exists once a table
  // uses AUTOINCREMENT. Those don't belong in kTables.
  std::set<std::string> actual_tables;
  for (const std::string& name :
       Column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) {
    actual_tables.insert(name);
  }
  EXPECT_EQ(actual_tables, expected_tables);
}

// For each listed column, looks for an index that starts with it. SQLite can search an index by
// its leading columns, so an index on (user_id, role_id) counts for user_id but would not count
// for role_id.
TEST_F(SeedDbTest, LookupColumnsAreIndexed) {
  // With unique set, only a unique index is accepted; without it either kind will do, so turning a
  // plain index into a unique one doesn't break the test.
  struct Case {
    std::string table, column;
    bool unique;
  };
  const std::vector<Case> cases = {
      {"contract", "htbh", false},
      {"contract_execution", "htbh", false},
      {"payment_history", "htbh", false},
      {"contract_amendment", "htbh", false},
      {"contract_breach", "htbh", false},
      {"contract_claim", "htbh", false},
      {"contract_attachments", "contract_id", false},
      {"sys_user", "user_name", true},
      {"sys_logininfor", "login_time", false},
      {"sys_oper_log", "oper_time", false},
      {"sys_user_role", "user_id", false},
      {"sys_role_menu", "role_id", false},
  };
  for (const Case& c : cases) {
    bool found = false;
    for (const Row& index : Query("PRAGMA index_list(" + c.table + ")")) {
      // The name of the index is the second value of an index_list row. index_info then lists the
      // columns of that index in key order, with the column name third, so front() is the leading
      // column.
      const auto first = Query("PRAGMA index_info(" + index.at(1) + ")");
      // The third value of index_list is the unique flag, read as the text "1". The empty check
      // guards front(), which must not be called on an empty vector.
      if (!first.empty() && first.front().at(2) == c.column && (!c.unique || index.at(2) == "1")) {
        found = true;
      }
    }
    EXPECT_TRUE(found) << c.table << "." << c.column;
  }
}

// Counts the rows per permission and then requires exactly one for each entry of kPermissions. The
// condition perms != '' also drops rows whose perms is NULL, because a comparison with NULL is not
// true in SQL. A permission that is in the table but not in the list passes this check, so a new
// one must be added to the list to be covered.
TEST_F(SeedDbTest, ButtonRowsCarryEveryPermissionString) {
  std::map<std::string, int> buttons;
  for (const Row& row : Query("SELECT perms, menu_type, status FROM sys_menu WHERE perms != ''")) {
    EXPECT_EQ(row.at(1), "F") << row.at(0);
    EXPECT_EQ(row.at(2), "0") << row.at(0);
    ++buttons[row.at(0)];
  }
  // operator[] yields 0 for a permission that no row carries, so a missing one fails just as a
  // doubled one, counted as 2, does.
  for (const std::string& perm : kPermissions) EXPECT_EQ(buttons[perm], 1) << perm;
  // The maintenance guards sit on the data-maintenance pages.
  for (const Row& row : Query("SELECT b.perms, d.path FROM sys_menu b JOIN sys_menu p ON "
                              "p.menu_id = b.parent_id JOIN sys_menu d ON d.menu_id = p.parent_id "
                              "WHERE b.perms LIKE 'database:%'")) {
    // The joins climb two levels, from the button to its page and from there to the directory, and
    // the path tested is that of the directory.
    EXPECT_EQ(row.at(1), "database") << row.at(0);
  }
}

// Checks the pages against kPageModules, then the shape of the tree, then the paths that other
// code depends on.
TEST_F(SeedDbTest, MenuTreeOffersEveryPageModule) {
  std::set<std::string> components;
  for (const Row& row : Query("SELECT component, menu_type, visible, is_frame FROM sys_menu "
                              "WHERE menu_type = 'C'")) {
    // This names the row with an unexpected component. The set comparison after the loop adds the
    // other direction, a module that no page offers. The set drops repeats, so two pages with the
    // same component are not noticed here.
    EXPECT_TRUE(kPageModules.count(row.at(0))) << row.at(0);
    EXPECT_EQ(row.at(2), "0") << row.at(0);
    EXPECT_EQ(row.at(3), "1") << row.at(0);
    components.insert(row.at(0));
  }
  EXPECT_EQ(components, kPageModules);

  // Directories and pages hang on a directory (or the top); buttons on a page or a directory.
  for (const Row& row : Query("SELECT c.menu_name, c.menu_type, p.menu_type FROM sys_menu c "
                              "LEFT JOIN sys_menu p ON p.menu_id = c.parent_id")) {
    // Because of the LEFT JOIN a row without a parent stays in the result, and its parent type
    // reads as "<null>". An inner join would drop the top rows unchecked.
    const std::string& type = row.at(1);
    const std::string& parent = row.at(2);
    if (type == "F") {
      // "<null>" is not accepted here, so a button at the top of the tree fails, as does one below
      // another button.
      EXPECT_TRUE(parent == "C" || parent == "M") << row.at(0);
    } else {
      EXPECT_TRUE(parent == "M" || parent == "<null>") << row.at(0);
    }
  }
  // A directory or page whose parent_id points nowhere also reads as "<null>" above and would pass
  // for a top row. This query closes that gap: a parent_id is either 0 or the id of an existing
  // row.
  EXPECT_TRUE(Query("SELECT 1 FROM sys_menu WHERE parent_id != 0 AND parent_id NOT IN "
                    "(SELECT menu_id FROM sys_menu)")
                  .empty());
  // Route names are made from the paths; a repeated name would replace the earlier route.
  EXPECT_TRUE(Query("SELECT path FROM sys_menu WHERE menu_type IN ('M', 'C') GROUP BY path "
                    "HAVING count(*) > 1")
                  .empty());

  // The home page's reminders find their pages by words in the route path.
  for (const char* word : {"logininfor", "operlog", "contractremind"}) {
    // instr is case-sensitive, so the path itself must hold the word in lower case, although the
    // component is written contractRemind. The count must be exactly 1: with 0 the reminder has no
    // page to find, with 2 the match is ambiguous.
    EXPECT_EQ(Column(std::string("SELECT count(*) FROM sys_menu WHERE menu_type = 'C' AND "
                                 "instr(path, '") +
                     word + "') > 0"),
              std::vector<std::string>{"1"})
        << word;
  }
  EXPECT_EQ(Column("SELECT count(*) FROM sys_menu WHERE menu_name = '我的消息'"), std::vector<std::string>{"1"});
}

// The user, role and user_role queries have no WHERE clause and are compared whole, so a second
// account, role or assignment in the seed fails too. When a menu row is added to the seed, its row
// for role 1 in sys_role_menu must be added with it.
TEST_F(SeedDbTest, AdministratorHoldsRoleOneAndRoleOneHoldsEveryMenu) {
  // The parentheses around the expected value are needed: without them the preprocessor would
  // split the macro's arguments at the commas inside the braces.
  EXPECT_EQ(Query("SELECT user_id, user_name, status FROM sys_user"), (std::vector<Row>{{"1", "admin", "0"}}));
  EXPECT_EQ(Query("SELECT role_id, status FROM sys_role"), (std::vector<Row>{{"1", "0"}}));
  EXPECT_EQ(Query("SELECT user_id, role_id FROM sys_user_role"), (std::vector<Row>{{"1", "1"}}));
  EXPECT_EQ(Column("SELECT count(*) FROM sys_menu WHERE menu_id NOT IN "
                   "(SELECT menu_id FROM sys_role_menu WHERE role_id = 1)"),
            std::vector<std::string>{"0"});
  // The reverse of the check before it: no grant belongs to another role, and none points to a
  // menu that doesn't exist.
  EXPECT_EQ(Column("SELECT count(*) FROM sys_role_menu WHERE role_id != 1 OR menu_id NOT IN "
                   "(SELECT menu_id FROM sys_menu)"),
            std::vector<std::string>{"0"});
}

TEST_F(SeedDbTest, AdminPasswordIsTheBcryptHashOfAdmin123) {
  const auto hash = Column("SELECT password FROM sys_user WHERE user_id = 1");
  // This must be an ASSERT, since hash[0] below would be out of range if the row were missing.
  ASSERT_EQ(hash.size(), 1u);
  // rfind with position 0 can only match at the very start, which makes it a prefix test. In the
  // bcrypt format the prefix fixes the variant 2b and a cost of 10, that is 2^10 = 1024 rounds of
  // key setup.
  EXPECT_EQ(hash[0].rfind("$2b$10$", 0), 0u) << hash[0];
  // Hashes the candidate with the stored hash as the setting. crypt_rn takes variant, cost and
  // salt from the front of that string, so the right password reproduces the whole hash and a
  // wrong one gives a different text.
  const auto verifies = [&](const char* password) {
    crypt_data data;
    // The crypt functions expect their work area to be zeroed before its first use.
    std::memset(&data, 0, sizeof data);
    const char* out = crypt_rn(password, hash[0].c_str(), &data, sizeof data);
    // crypt_rn returns null on failure. That has to be tested first, because comparing a
    // std::string with a null pointer is undefined.
    return out != nullptr && hash[0] == out;
  };
  EXPECT_TRUE(verifies("admin123"));
  // A near miss and an empty password must fail, which shows that the helper can say no and that
  // the match above means something.
  EXPECT_FALSE(verifies("admin1234"));
  EXPECT_FALSE(verifies(""));
}

// Ties three seeded parts together: the roots of the trees, the labels of the free fields and the
// layout rows of the contract table.
TEST_F(SeedDbTest, TreeRootsLabelsAndContractLayout) {
  for (const char* tree :
       {"contract_category_set", "liable_department_set", "project_type_set", "partner_category_set"}) {
    // The whole table is compared, so each tree ships with its root only: id 0, parent -1 and no
    // children.
    EXPECT_EQ(Query(std::string("SELECT id, pid, haschild FROM ") + tree), (std::vector<Row>{{"0", "-1", "0"}}))
        << tree;
  }
  EXPECT_EQ(Column("SELECT field_name FROM custom_field_set WHERE old_name = new_name AND "
                   "old_name != '' ORDER BY id"),
            (std::vector<std::string>{"zdy1", "zdy2", "zdy3", "zdy4", "zdy5", "zdy6"}));

  // One layout row per contract field, numbered 1..n, the free fields named by their labels.
  std::vector<std::string> fields;
  // The expected order is taken from kTables, cut at the colon and without id. A column added to
  // contract therefore needs a layout row at the same place in the order, or the comparison below
  // fails.
  for (const std::string& entry : kTables.at("contract")) {
    const std::string name = entry.substr(0, entry.find(':'));
    if (name != "id") fields.push_back(name);
  }
  EXPECT_EQ(Column("SELECT field_name FROM fieldshow WHERE t_name = 'contract' ORDER BY index_id"), fields);
  // Counts the bad rows. The subquery gives a row's rank, the number of rows with an index_id up
  // to its own, and the two must agree. For 1, 2, 4 the last row has rank 3 and fails; for 1, 2, 2
  // both twos have rank 3 and fail.
  EXPECT_EQ(Column("SELECT count(*) FROM fieldshow WHERE t_name = 'contract' AND (f_name = '' OR "
                   "f_width <= 0 OR align NOT IN ('left', 'center', 'right') OR index_id != "
                   "(SELECT count(*) FROM fieldshow o WHERE o.t_name = 'contract' AND "
                   "o.index_id <= fieldshow.index_id))"),
            std::vector<std::string>{"0"});
  // There is no filter on t_name, so this also demands that htbh has only one layout row in the
  // whole table.
  EXPECT_EQ(Query("SELECT f_name FROM fieldshow WHERE field_name = 'htbh'"), (std::vector<Row>{{"合同编号"}}));
  EXPECT_EQ(Column("SELECT count(*) FROM fieldshow f JOIN custom_field_set c ON "
                   "c.field_name = f.field_name WHERE f.f_name != c.new_name"),
            std::vector<std::string>{"0"});
}

// The expected texts stand in the order of the select list, so a column added to one must be added
// at the same place in the other. NULL and the empty text are kept apart: last_back_date has to be
// NULL, while the backup times and the weekday are empty. Comparing the whole result also proves
// that there is a single row.
TEST_F(SeedDbTest, SettingsRowHoldsTheBuiltInValues) {
  EXPECT_EQ(Query("SELECT id, partner_left_width, wldwid_length, wldwid_is_add, htid_add, "
                  "sfkid_add, htbgid_add, htwyid_add, htspid_add, httx_alert, httx_days, "
                  "last_back_date, is_auto_back_every_day, is_auto_back_every_week, "
                  "time_of_every_day_backup, time_of_every_week_backup, "
                  "week_of_every_week_backup, isPic, background_picurl, is_nick_name, "
                  "is_reminder_loginfo, loginfo_number, is_reminder_operinfo, oper_number "
                  "FROM baseset"),
            (std::vector<Row>{{"1", "16", "4", "0", "1", "1", "1", "1", "1", "0",  "10", "<null>",
                               "0", "0",  "",  "",  "",  "0", "",  "0", "1", "50", "1",  "50"}}));
}

}  // namespace
