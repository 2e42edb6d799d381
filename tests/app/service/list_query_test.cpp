/*
 * Checks list queries in two layers: id parsing, ordering and LIKE matching as plain functions,
 * and whole lists against a contract table seeded with four rows. One static spec says which
 * request text filters which column, and a helper reduces an answer to its ids and total, so most
 * cases are rows in a table. The plain SQL path is pinned to written-out results first. The later
 * tests then run the same requests through the in-memory copy, the by-ids page and the row stream,
 * and compare each answer with plain SQL.
 */
#include "app/service/list_query.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/api_fixture.h"
#include "app/model/files/contract.h"

namespace cv::service {
namespace {

using model::files::Contract;

TEST(ListQueryTest, ParseIdsKeepsWholeNumbersOnly) {
  // Pieces are trimmed before they are read, so " 3 " gives 3 and " -2" gives -2. A piece that is
  // not a whole number is dropped entirely: "1.5" does not become 1. The order of the input is
  // kept.
  EXPECT_EQ(parseIds(" 3 , x,5,,1.5, -2"), (std::vector<int64_t>{3, 5, -2}));
  // Unreadable text gives an empty list rather than an error. The paging test relies on this: the
  // selection "x,y" puts no limit on the ids.
  EXPECT_TRUE(parseIds("x,y").empty());
  EXPECT_TRUE(parseIds("").empty());
}

TEST(ListQueryTest, OrderRuleAndColumnsOfTheRows) {
  // The word is judged by its lowercase start: "asc" and "ascending" sort upwards, while "as" is
  // too short and "ASC" has the wrong case. Whatever does not fit falls to DESC, the empty word
  // included.
  for (auto [isAsc, rule] : {std::pair{"asc", "ASC"},
                             {"ascending", "ASC"},
                             {"as", "DESC"},
                             {"desc", "DESC"},
                             {"descending", "DESC"},
                             {"", "DESC"},
                             {"ASC", "DESC"}})
    EXPECT_EQ(OrderRuleOf(isAsc), rule) << isAsc;
  // The key has to equal a field name of Contract, case included, and the answer is that field's
  // column: moneyType becomes money_type. A key that matches none is replaced by the third
  // argument, itself a field name, so startDate comes out as start_date.
  for (auto [key, clause] : {std::pair{"htmc", "htmc ASC"},
                             {"moneyType", "money_type ASC"},
                             {"", "start_date ASC"},
                             {"MoneyType", "start_date ASC"},
                             {"htmc; DROP TABLE contract", "start_date ASC"},
                             {"(SELECT 1)", "start_date ASC"}})
    EXPECT_EQ(OrderClause<Contract>(key, "asc", "startDate"), clause) << key;
  // The word starts with "asc", so it means ASC, and the text after it does not reach the clause.
  EXPECT_EQ(OrderClause<Contract>("htmc", "asc; DELETE FROM contract", "id"), "htmc ASC");
}

// A request of every kind of filter, over the contract table.
struct Request : dto::SortedPageRequest {
  // The filters hold the request's text as it came, and an empty text filters nothing. The
  // declaration order matters to the cases below: designated initialisers must follow it, so Mode
  // is given before Name, and Name before Category and Path.
  std::string Keyword, Mode, Name, Category, Path, Archived, Flag, AmountFrom, AmountTo, SignedFrom, SignedTo;
};
// The cases name their filters with designated initialisers, which cannot name the base
// request: it keeps its defaults, as meant.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

const ListSpec<Request>& Spec() {
  using R = Request;
  // A column may appear in several filters, and those that are set are joined with AND: htje takes
  // a lower and an upper bound this way. The mode field turns the by-mode filters from containment
  // into an exact or path match when it holds "2". The keyword looks in htbh and htmc.
  static const ListSpec<R> spec{.filters = {{"htmc", &R::Name},
                                            {"htfl", &R::Category, Match::kByMode},
                                            {"htfl", &R::Path, Match::kPathByMode},
                                            {"htsfgd", &R::Archived, Match::kYesNo},
                                            {"htsfgd", &R::Flag, Match::kFlag},
                                            {"htje", &R::AmountFrom, Match::kNumberFrom},
                                            {"htje", &R::AmountTo, Match::kNumberTo},
                                            {"htqdrq", &R::SignedFrom, Match::kDayFrom},
                                            {"htqdrq", &R::SignedTo, Match::kDayTo}},
                                .order = "id",
                                .keyword = &R::Keyword,
                                .keywordColumns = {"htbh", "htmc"},
                                .mode = &R::Mode,
                                .modeWord = "2",
                                .selectedTotal = SelectedTotal::kRowsRead,
                                .zeroPageSizeReadsNone = true};
  return spec;
}

// Seeds rows that each filter can tell apart. Rows 2 and 3 share the category 采购, one of them
// through a path below it; row 3 holds a literal % and _; the dates of rows 2 and 3 lie on either
// side of a month's end. The expected ids throughout the tests rest on the order of these inserts,
// so a new row belongs at the end, and the expectations must be extended with it.
class ListQueryDbTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    // ids 1..4; amounts stored as numbers, dates as the date type stores them
    for (auto [htbh, htmc, htfl, archived, amount, signed_] :
         {std::tuple{"HT-1", "办公楼租赁", "租赁", 1, 900.5, "2025-03-01 00:00:00+08:00"},
          {"HT-2", "设备采购", "采购/设备", 0, 10000.0, "2025-03-31 00:00:00+08:00"},
          {"HT-3", "100%_纸张", "采购", 0, 99.99, "2025-04-01 00:00:00+08:00"},
          {"HT-4", "租赁补充", "租赁/补充", 1, 1e7, "2024-12-31 00:00:00+08:00"}})
      Exec("INSERT INTO contract (htbh, htmc, htfl, htsfgd, htje, htqdrq) VALUES (?, ?, ?, ?, ?, ?)",
           {htbh, htmc, htfl, int64_t(archived), amount, signed_});
  }

  // Unpaged by default, so that a filter case sees every match whatever the page size of its
  // request is.
  std::pair<std::vector<int64_t>, int64_t> List(const Request& request, bool paged = false) {
    auto page = FindList<Contract>(dal::AppDB(), Spec(), request, paged);
    EXPECT_TRUE(page.ok()) << page.error();
    std::vector<int64_t> ids;
    for (const auto& c : page->Rows) ids.push_back(c.Id);
    return {ids, page->Total};
  }
};

// The end bound 2025-03-31 must still find row 2, stored as "2025-03-31 00:00:00+08:00": compared
// as plain text the stored value is greater than the bare day and would be lost. In the keyword
// case the name 设备 would exclude row 4, so finding it shows that a keyword sets the other filters
// aside.
TEST_F(ListQueryDbTest, FiltersBindEveryTextAndKeepTheirMatchRules) {
  struct Case {
    const char* what;
    Request request;
    // Compared as a sequence, so each case also checks the order of the rows.
    std::vector<int64_t> ids;
  } cases[] = {
      {"nothing", {}, {1, 2, 3, 4}},
      {"containment", {.Name = "租赁"}, {1, 4}},
      {"wildcards keep their meaning", {.Name = "%"}, {1, 2, 3, 4}},
      {"untrimmed", {.Name = " 租赁"}, {}},
      {"by mode: containment", {.Category = "采购"}, {2, 3}},
      {"by mode: exact", {.Mode = "2", .Category = "采购"}, {3}},
      {"path by mode: the node and below", {.Mode = "2", .Path = "采购"}, {2, 3}},
      {"path by mode: a mere prefix is no node", {.Mode = "2", .Path = "采"}, {}},
      {"path by mode: containment", {.Path = "设备"}, {2}},
      {"path by mode: joined with the others", {.Mode = "2", .Name = "设备采购", .Path = "采购"}, {2}},
      {"yes", {.Archived = "是"}, {1, 4}},
      {"no", {.Archived = "否"}, {2, 3}},
      {"another word filters nothing", {.Archived = "true"}, {1, 2, 3, 4}},
      {"a flag read as a boolean field reads it", {.Flag = "true"}, {1, 4}},
      {"a flag of 0", {.Flag = "0"}, {2, 3}},
      {"a flag that is no boolean word filters nothing", {.Flag = "是"}, {1, 2, 3, 4}},
      {"amounts as numbers", {.AmountFrom = "100", .AmountTo = "10000"}, {1, 2}},
      {"amount bounds included", {.AmountFrom = "99.99", .AmountTo = "900.5"}, {1, 3}},
      {"a date bound takes in its day", {.SignedFrom = "2025-03-01", .SignedTo = "2025-03-31"}, {1, 2}},
      {"an end bound alone", {.SignedTo = "2025-03-01"}, {1, 4}},
      {"the keyword stands alone", {.Keyword = "HT-4", .Name = "设备"}, {4}},
      {"keyword in the name", {.Keyword = "补充"}, {4}},
      {"injection is text", {.Name = "' OR 1=1 --"}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(List(c.request).first, c.ids) << c.what;
}

// Two options of the spec decide the totals and pages here: selectedTotal makes a selection count
// the rows it read, and zeroPageSizeReadsNone makes size 0 an empty page instead of an unlimited
// one.
TEST_F(ListQueryDbTest, SelectionsPagingAndTotals) {
  struct Case {
    const char* what;
    Request request;
    bool paged;
    std::vector<int64_t> ids;
    int64_t total;
  } cases[] = {
      {"a page",
       [] {
         // The page fields belong to the base request, which designated initialisers cannot name,
         // so each case fills its request in a lambda called on the spot.
         Request r;
         r.PageSize = 10;
         return r;
       }(),
       true,
       {1, 2, 3, 4},
       4},
      {"second page",
       [] {
         Request r;
         // Page 2 of 3 skips (2 - 1) * 3 = 3 rows and leaves row 4. The total still counts all
         // four matches, not the rows of the page.
         r.PageNum = 2;
         r.PageSize = 3;
         return r;
       }(),
       true,
       {4},
       4},
      {"page size 0 reads none",
       [] {
         Request r;
         // No row is read, yet the total stays 4, so a caller can ask for the count alone.
         r.PageSize = 0;
         return r;
       }(),
       true,
       {},
       4},
      {"a negative page size reads every row",
       [] {
         Request r;
         r.PageSize = -1;
         return r;
       }(),
       true,
       {1, 2, 3, 4},
       4},
      {"all pages and counts what it read",
       [] {
         Request r;
         r.PageNum = 1;
         r.PageSize = 3;
         // "all" still stops at the page size. The total is then 3, the rows read, where the same
         // page without a selection would report 4.
         r.Selections = "all";
         return r;
       }(),
       true,
       {1, 2, 3},
       3},
      {"ids, unpaged, with the filters",
       [] {
         Request r;
         r.PageSize = 1;
         // This parses to 3, 1 and 4. The name filter drops row 3, and the page size of 1 is
         // ignored, so two rows come back. They follow the list's order, not the order of the
         // selection.
         r.Selections = " 3 ,x,1,4";
         r.Name = "租赁";
         return r;
       }(),
       true,
       {1, 4},
       2},
      {"the keyword keeps the selection",
       [] {
         Request r;
         r.Selections = "1,2";
         // Every seeded htbh contains "HT", so the keyword alone would find four rows. Getting
         // only 1 and 2 shows that the keyword does not set the selection aside as it does the
         // filters.
         r.Keyword = "HT";
         return r;
       }(),
       false,
       {1, 2},
       2},
      {"no id reads: every match",
       [] {
         Request r;
         r.PageSize = 1;
         // With no readable id there is no id condition, but the request still counts as a
         // selection: four rows come back despite a page size of 1.
         r.Selections = "x,y";
         return r;
       }(),
       true,
       {1, 2, 3, 4},
       4},
  };
  for (const auto& c : cases) EXPECT_EQ(List(c.request, c.paged), std::pair(c.ids, c.total)) << c.what;
}

// The same list answered from the copy in memory.
const ListSpec<Request>& CopySpec() {
  static const ListSpec<Request> spec = [] {
    // A copy, since auto drops the reference, so the shared spec stays as it is. Only the one
    // option differs, and a difference between the two answers must come from the copy in memory.
    auto spec = Spec();
    spec.pageFromCopy = true;
    return spec;
  }();
  return spec;
}

// SQLite's own LIKE supplies the expected result for every pair, so a new pattern or text needs no
// answer written beside it.
TEST(ListCacheTest, LikeMatchesAsSqliteDoes) {
  // The patterns aim at where a matcher could part from SQLite: _ stands for one character, not
  // one byte; case is folded for ASCII letters only; and without an ESCAPE clause a backslash is
  // an ordinary character. The pattern %100\%% therefore needs a real backslash in the text and
  // does not match 100%_纸.
  const std::vector<std::string> patterns = {"%",        "%a%", "%A%", "a_c",   "%_%",   "__",  "%智慧%", "智_", "%慧",
                                             "%100\\%%", "%[%", "",    "a%c%e", "%%b%%", "_%_", "%ß%",    "%É%"};
  const std::vector<std::string> texts = {"",        "a",   "abc",   "ABC", "aXc", "智慧城市", "智慧", "智能",
                                          "100%_纸", "[x]", "abcde", "ace", "aec", "ẞß",       "éÉ",   "x\\y"};
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  sqlite3_stmt* like = nullptr;
  // The pattern is parameter 1 and stands on the right of LIKE, and the text is parameter 2 on the
  // left. Swapping the binds below would test the reverse match.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT ?2 LIKE ?1", -1, &like, nullptr), SQLITE_OK);
  for (const auto& p : patterns) {
    for (const auto& t : texts) {
      sqlite3_bind_text(like, 1, p.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(like, 2, t.c_str(), -1, SQLITE_TRANSIENT);
      ASSERT_EQ(sqlite3_step(like), SQLITE_ROW);
      EXPECT_EQ(LikeMatch(p, t), sqlite3_column_int(like, 0) == 1) << p << " LIKE " << t;
      // A stepped statement must be reset before it can be bound again; without this the binds of
      // the next round would fail.
      sqlite3_reset(like);
    }
  }
  // The statement goes before the connection, because sqlite3_close refuses to close while a
  // statement is open.
  sqlite3_finalize(like);
  sqlite3_close(db);
}

TEST_F(ListQueryDbTest, TheCopyAnswersAsTheSqlDoes) {
  // wildcards, mixed case, NULLs, dates stored in other forms
  Exec(
      "INSERT INTO contract (htbh, htmc, htfl, htsfgd, htje, htqdrq) VALUES "
      "('ht-5', NULL, NULL, NULL, NULL, NULL), ('HT_6', 'Alpha 租赁', '采购', 0, 50, '2025-03-01'), "
      "('x%7', 'ALPHA%', '采购/设备', 1, NULL, '2025-03-31 23:59:59'), (NULL, 'beta_租', '', 0, 100, '2025-02-28')");
  // The loops below build 8 * 4 * 3 = 96 requests of keyword, name and start date, and twelve more
  // for categories, pages and amounts.
  std::vector<Request> requests;
  for (std::string keyword : {"", "ht", "HT-", "_", "%", "alpha", "租赁", "a%"}) {
    for (std::string name : {"", "alpha", "a_p", "%"}) {
      // "2025-03" is no full day. The copy cannot answer it, so these requests check that handing
      // over to SQL gives the same page.
      for (std::string from : {"", "2025-03-01", "2025-03"}) {
        Request r;
        r.PageNum = 1;
        r.PageSize = 3;
        r.Keyword = keyword;
        r.Name = name;
        r.SignedFrom = from;
        requests.push_back(r);
      }
    }
  }
  for (std::string category : {"采购", "租赁"}) {
    for (std::string mode : {"", "2"}) {
      Request r;
      r.PageNum = 2;
      r.PageSize = 1;
      r.Category = category;
      r.Mode = mode;
      requests.push_back(r);
    }
  }
  // no filter at all: pages in the middle, at the end, past it
  for (auto [pageNum, pageSize] : {std::pair{2, 2}, {3, 2}, {9, 2}, {1, 100}}) {
    // The table holds eight rows by now: page 2 of 2 starts after two rows, page 9 of 2 would skip
    // sixteen and is empty, and a size of 100 exceeds the table.
    Request r;
    r.PageNum = pageNum;
    r.PageSize = pageSize;
    requests.push_back(r);
  }
  for (auto [archived, from, to] :
       {std::tuple{"是", "", ""}, {"否", "100", ""}, {"", "50", "900.5"}, {"", "abc", ""}}) {
    Request r;
    r.PageNum = 1;
    r.PageSize = 10;
    r.Archived = archived;
    r.AmountFrom = from;
    r.AmountTo = to;
    requests.push_back(r);
  }
  for (const auto& r : requests) {
    auto sql = FindList<Contract>(dal::AppDB(), Spec(), r, true);
    auto copy = FindList<Contract>(dal::AppDB(), CopySpec(), r, true);
    // Fatal, because both pages are dereferenced right after.
    ASSERT_TRUE(sql.ok() && copy.ok()) << (sql.ok() ? copy.error() : sql.error());
    std::vector<int64_t> a, b;
    for (const auto& c : sql->Rows) a.push_back(c.Id);
    for (const auto& c : copy->Rows) b.push_back(c.Id);
    EXPECT_EQ(a, b) << r.Keyword << "|" << r.Name << "|" << r.SignedFrom << "|" << r.Category << "|" << r.AmountFrom;
    EXPECT_EQ(sql->Total, copy->Total) << r.Keyword << "|" << r.Name << "|" << r.SignedFrom;
  }
  // the copy answers texts, days, words and numbers itself, and leaves what it cannot to SQL
  auto answered = [](const Request& r) {
    // Equal answers alone do not show that the copy was used, since a list falls back to SQL when
    // the copy declines. This asks the copy directly, and an empty result means that it declined.
    return dal::AppDB().Run([&](dal::Conn& c) {
      return FindCachedPage(c, "contract", "id", ResolveFilters(Spec(), r), 0, 10).has_value();
    });
  };
  EXPECT_TRUE(answered({.Keyword = "alpha"}));
  EXPECT_TRUE(answered({.Name = "a_p", .Archived = "是", .AmountFrom = "50", .SignedFrom = "2025-03-01"}));
  EXPECT_FALSE(answered({.AmountFrom = "abc"}));      // text against numbers
  EXPECT_FALSE(answered({.SignedFrom = "2025-03"}));  // not a day
  // the first page after a write is SQLite's; the second reads the copy again
  Exec("UPDATE contract SET htmc = htmc WHERE id = 1");
  // The update writes back the same text, yet it counts as a write and makes the copy stale. The
  // order of these checks matters: this call is the first page after the write and is declined,
  // and the next one is answered again even though its filter is another.
  EXPECT_FALSE(answered({.Keyword = "alpha"}));
  EXPECT_TRUE(answered({.Name = "a_p"}));
  EXPECT_TRUE(answered({.Keyword = "alpha"}));
}

TEST_F(ListQueryDbTest, TheCopyFollowsEveryWriteAndReopen) {
  Request r;
  r.PageNum = 1;
  r.PageSize = 10;
  r.Keyword = "租赁";
  auto ids = [&] {
    auto page = FindList<Contract>(dal::AppDB(), CopySpec(), r, true);
    EXPECT_TRUE(page.ok());
    std::vector<int64_t> out;
    for (const auto& c : page->Rows) out.push_back(c.Id);
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<int64_t>{1, 4}));
  Exec("UPDATE contract SET htmc = '租赁' WHERE id = 2");
  // Read straight after the write: a stale copy would still answer 1 and 4.
  EXPECT_EQ(ids(), (std::vector<int64_t>{1, 2, 4}));
  Exec("DELETE FROM contract");
  EXPECT_EQ(ids(), (std::vector<int64_t>{}));
  // another file under the same path: a reopen is a new copy
  std::string path = dal::AppDB().Path();
  // The row is then added through a separate connection while the app's database is closed, so no
  // write of the app's own announces it. A copy kept across the reopen would still be empty and
  // miss id 9.
  dal::AppDB().Close();
  {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "INSERT INTO contract (id, htmc) VALUES (9, '租赁')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
  }
  ASSERT_TRUE(dal::AppDB().Open(path).ok());
  EXPECT_EQ(ids(), (std::vector<int64_t>{9}));
}

TEST_F(ListQueryDbTest, APageFoundByItsIdsIsTheSamePage) {
  ListSpec<Request> byIds = Spec();
  byIds.pageByIds = true;
  auto page = [](Request r, int64_t num, int64_t size) {
    r.PageNum = num;
    r.PageSize = size;
    return r;
  };
  for (const auto& request : {page({}, 1, 2), page({}, 2, 3), page({}, 0, 0), page({.Name = "租赁"}, 2, 1),
                              page({.Keyword = "HT"}, 2, 2), page({.Category = "采购"}, 1, 10), [&] {
                                Request r = page({}, 2, 2);
                                r.Selections = "all";
                                return r;
                              }()}) {
    auto plain = FindList<Contract>(dal::AppDB(), Spec(), request, true);
    auto viaIds = FindList<Contract>(dal::AppDB(), byIds, request, true);
    ASSERT_TRUE(plain.ok() && viaIds.ok());
    std::vector<int64_t> a, b;
    for (const auto& c : plain->Rows) a.push_back(c.Id);
    for (const auto& c : viaIds->Rows) b.push_back(c.Id);
    EXPECT_EQ(std::pair(a, plain->Total), std::pair(b, viaIds->Total)) << request.PageNum << "/" << request.PageSize;
    // The JSON covers every field it writes out, so a page with the right ids but wrong values
    // fails here.
    EXPECT_EQ(dal::ToJson(plain->Rows), dal::ToJson(viaIds->Rows));
  }
}

// An export streams the rows the list answers, in its order, none held.
TEST_F(ListQueryDbTest, TheStreamedRowsAreTheListsRows) {
  auto page = [](Request r, int64_t num, int64_t size, std::string selections = "") {
    r.PageNum = num;
    r.PageSize = size;
    r.Selections = std::move(selections);
    return r;
  };
  // Page size 0 is run both paged and unpaged, and selections both as "all" and as ids in
  // descending order, because the stream has to settle limits and order just as the list does.
  for (auto [request, paged] : {std::pair{page({}, 2, 3), true},
                                {page({}, 1, 0), true},
                                {page({}, 1, 0), false},
                                {page({.Name = "%"}, 1, 2, "all"), false},
                                {page({.Name = "租赁"}, 1, 1, "4,1"), true},
                                {page({.Keyword = "HT"}, 1, 10), true},
                                {page({.Mode = "2", .Path = "采购"}, 1, 10), true}}) {
    auto listed = FindList<Contract>(dal::AppDB(), Spec(), request, paged);
    ASSERT_TRUE(listed.ok()) << listed.error();
    std::vector<Contract> streamed;
    // Lambdas capture the bindings by name from C++20 on; clang-tidy's clang 14 cannot yet.
    auto s = dal::AppDB().Run([&, &request = request, paged = paged](dal::Conn& c) {
      return EachListRow<Contract>(c, Spec(), request, paged, [&](const Contract& row) {
        streamed.push_back(row);
        return Status::Ok();
      });
    });
    ASSERT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(dal::ToJson(streamed), dal::ToJson(listed->Rows)) << request.PageNum << "/" << request.PageSize;
  }
  // the receiver's failure stops the read and is answered
  int seen = 0;
  auto stopped = dal::AppDB().Run([&](dal::Conn& c) {
    return EachListRow<Contract>(c, Spec(), Request{}, false, [&](const Contract&) {
      ++seen;
      return Status::Error("磁盘已满");
    });
  });
  EXPECT_EQ(stopped.message(), "磁盘已满");
  // Four rows match the empty request, so a single call shows that the read ended at the first
  // failure. The message comes back unchanged.
  EXPECT_EQ(seen, 1);
}

TEST_F(ListQueryDbTest, AFailedReadIsAnError) {
  Exec("DROP TABLE contract");
  auto page = FindList<Contract>(dal::AppDB(), Spec(), Request{}, true);
  // A list that cannot be read must not look like an empty one; the error names the table.
  ASSERT_FALSE(page.ok());
  EXPECT_NE(page.error().find("contract"), std::string::npos) << page.error();
}

}  // namespace
}  // namespace cv::service
