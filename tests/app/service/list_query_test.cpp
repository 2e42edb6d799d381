#include "app/service/list_query.h"

#include <gtest/gtest.h>

#include "app/api_fixture.h"
#include "app/model/files/contract.h"

namespace cv::service {
namespace {

using model::files::Contract;

TEST(ListQueryTest, ParseIdsKeepsWholeNumbersOnly) {
  EXPECT_EQ(parseIds(" 3 , x,5,,1.5, -2"), (std::vector<int64_t>{3, 5, -2}));
  EXPECT_TRUE(parseIds("x,y").empty());
  EXPECT_TRUE(parseIds("").empty());
}

TEST(ListQueryTest, OrderRuleAndColumnsOfTheRows) {
  for (auto [isAsc, rule] : {std::pair{"asc", "ASC"}, {"ascending", "ASC"}, {"as", "DESC"}, {"desc", "DESC"},
                             {"descending", "DESC"}, {"", "DESC"}, {"ASC", "DESC"}})
    EXPECT_EQ(OrderRuleOf(isAsc), rule) << isAsc;
  for (auto [key, clause] : {std::pair{"htmc", "htmc ASC"},
                             {"moneyType", "money_type ASC"},
                             {"", "start_date ASC"},
                             {"MoneyType", "start_date ASC"},
                             {"htmc; DROP TABLE contract", "start_date ASC"},
                             {"(SELECT 1)", "start_date ASC"}})
    EXPECT_EQ(OrderClause<Contract>(key, "asc", "startDate"), clause) << key;
  EXPECT_EQ(OrderClause<Contract>("htmc", "asc; DELETE FROM contract", "id"), "htmc ASC");
}

// A request of every kind of filter, over the contract table.
struct Request : dto::SortedPageRequest {
  std::string Keyword, Mode, Name, Category, Path, Archived, AmountFrom, AmountTo, SignedFrom, SignedTo;
};

const ListSpec<Request>& Spec() {
  using R = Request;
  static const ListSpec<R> spec{.filters = {{"htmc", &R::Name},
                                            {"htfl", &R::Category, Match::kByMode},
                                            {"htfl", &R::Path, Match::kPathByMode},
                                            {"htsfgd", &R::Archived, Match::kYesNo},
                                            {"htje", &R::AmountFrom, Match::kNumberFrom},
                                            {"htje", &R::AmountTo, Match::kNumberTo},
                                            {"htqdrq", &R::SignedFrom, Match::kFrom},
                                            {"htqdrq", &R::SignedTo, Match::kTo}},
                                .order = "id",
                                .keyword = &R::Keyword,
                                .keywordColumns = {"htbh", "htmc"},
                                .mode = &R::Mode,
                                .modeWord = "2",
                                .selectedTotal = SelectedTotal::kRowsRead,
                                .zeroPageSizeReadsNone = true};
  return spec;
}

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

  std::pair<std::vector<int64_t>, int64_t> List(const Request& request, bool paged = false) {
    auto page = FindList<Contract>(dal::AppDB(), Spec(), request, paged);
    EXPECT_TRUE(page.ok()) << page.error();
    std::vector<int64_t> ids;
    for (const auto& c : page->Rows) ids.push_back(c.Id);
    return {ids, page->Total};
  }
};

TEST_F(ListQueryDbTest, FiltersBindEveryTextAndKeepTheirMatchRules) {
  struct Case {
    const char* what;
    Request request;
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

TEST_F(ListQueryDbTest, SelectionsPagingAndTotals) {
  struct Case {
    const char* what;
    Request request;
    bool paged;
    std::vector<int64_t> ids;
    int64_t total;
  } cases[] = {
      {"a page", [] { Request r; r.PageSize = 10; return r; }(), true, {1, 2, 3, 4}, 4},
      {"second page", [] { Request r; r.PageNum = 2; r.PageSize = 3; return r; }(), true, {4}, 4},
      {"page size 0 reads none", [] { Request r; r.PageSize = 0; return r; }(), true, {}, 4},
      {"all pages and counts what it read",
       [] { Request r; r.PageNum = 1; r.PageSize = 3; r.Selections = "all"; return r; }(), true, {1, 2, 3}, 3},
      {"ids, unpaged, with the filters",
       [] { Request r; r.PageSize = 1; r.Selections = " 3 ,x,1,4"; r.Name = "租赁"; return r; }(), true, {1, 4}, 2},
      {"the keyword keeps the selection",
       [] { Request r; r.Selections = "1,2"; r.Keyword = "HT"; return r; }(), false, {1, 2}, 2},
      {"no id reads: every match",
       [] { Request r; r.PageSize = 1; r.Selections = "x,y"; return r; }(), true, {1, 2, 3, 4}, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(List(c.request, c.paged), std::pair(c.ids, c.total)) << c.what;
}

TEST_F(ListQueryDbTest, AFailedReadIsAnError) {
  Exec("DROP TABLE contract");
  auto page = FindList<Contract>(dal::AppDB(), Spec(), Request{}, true);
  ASSERT_FALSE(page.ok());
  EXPECT_NE(page.error().find("contract"), std::string::npos) << page.error();
}

}  // namespace
}  // namespace cv::service
