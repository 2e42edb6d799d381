#include "app/service/files/contract_dashboard.h"

#include <algorithm>
#include <cstdlib>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/service/files/contract_service.h"
#include "framework/dal/database.h"
#include "framework/dal/day_of.h"
#include "framework/dal/kept_facts.h"
#include "framework/dal/money_sum.h"
#include "framework/datetime/datetime.h"

namespace cv::service::files {

using dto::files::ContractListRequest;

static int64_t IntegerOf(const dal::Value& v) {
  if (auto n = std::get_if<int64_t>(&v)) return *n;
  if (auto d = std::get_if<double>(&v)) return int64_t(*d);
  return 0;
}

// A stored amount as a decimal: numbers by their shortest text, text as written.
static Decimal AmountOf(const dal::Value& v) {
  if (auto d = std::get_if<Decimal>(&v)) return *d;
  if (auto n = std::get_if<int64_t>(&v)) return Decimal::FromInt(*n);
  if (auto f = std::get_if<double>(&v)) return Decimal::FromDouble(*f).value_or(Decimal());
  if (auto s = std::get_if<std::string>(&v)) return Decimal::Parse(*s).value_or(Decimal());
  return Decimal();
}

Result<ContractStatistics> GetContractStatistics(const ContractService& contracts, const ContractListRequest& request) {
  auto query = contracts.buildContractQuery(request);
  // One scan gives the count, the amount and the count per status. Unfiltered, the status
  // index holds both columns in group order; under a filter that index would be walked only to
  // fetch every row by its id, so the group is then an expression no index orders.
  query.Columns("htzt, COUNT(*) AS count, " + dal::CentsSum("htje") + " AS cents")
      .GroupBy(query.WhereSql().empty() ? "htzt" : "+htzt");
  // A read only, in one snapshot: it runs beside the other pages' reads and every write.
  return contracts.DB.ReadAside([&](dal::Conn& c) -> Result<ContractStatistics> {
    ContractStatistics out;
    int64_t cents = 0;
    // NULL and "" are one unset status: their counts add up
    auto s = c.Each(query.SelectSql(), query.Args(), [&](const dal::Row& row) {
      int64_t n = IntegerOf(row.values[1]);
      out.StatusCounts[dal::ToText(row.values[0])] += n;
      out.Total += n;
      cents += IntegerOf(row.values[2]);
      return Status::Ok();
    });
    if (!s) return s;
    out.TotalAmount = Decimal::FromCents(cents);
    return out;
  });
}

int64_t daysBetween(std::string_view from, std::string_view to) {
  auto a = datetime::Date::parse(from), b = datetime::Date::parse(to);
  if (!a || !b || a->IsZero() || b->IsZero()) return 0;
  return b->DaysSinceEpoch() - a->DaysSinceEpoch();
}

std::string formatDate(std::string_view text) {
  if (text.size() >= 10) return std::string(text.substr(0, 10));
  return std::string(text);
}

static int LevelRank(const std::string& level) {
  if (level == "warning") return 1;
  if (level == "info") return 2;
  return 0;
}

void sortUrgent(std::vector<ContractDashboardUrgent>& list) {
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    int ra = LevelRank(a.Level), rb = LevelRank(b.Level);
    return ra != rb ? ra < rb : a.Days < b.Days;
  });
}

std::string formatFloat(const Decimal& amount) { return amount.ToFixed(2); }

static std::string Printed(const char* format, const std::string& value) {
  std::string out(format);
  auto at = out.find("%s");
  return out.replace(at, 2, value);
}

void ScoreRisk(ContractDashboardRisk& r) {
  // each full 100,000 of breach or claim amounts adds a point (the whole part, truncated)
  auto perHundredThousand = [](const Decimal& amount) {
    return std::strtoll(amount.ToFixed(2).c_str(), nullptr, 10) / 100000;
  };
  int64_t b = perHundredThousand(r.BreachAmount), c = perHundredThousand(r.ClaimAmount);
  auto count = [](const char* unit, int64_t n, int weight) {
    return std::to_string(n) + " " + unit + " × " + std::to_string(weight);
  };
  r.ScoreParts = {
      {"已过期未结", count("条", r.Expired, 8), r.Expired * 8},
      {"即将到期(30天)", count("条", r.ExpireSoon, 3), r.ExpireSoon * 3},
      {"涉及违约", count("个合同", r.BreachCount, 6), r.BreachCount * 6},
      {"涉及索赔", count("个合同", r.ClaimCount, 4), r.ClaimCount * 4},
      {"违约金额", Printed("%s（每满10万+1分）", formatFloat(r.BreachAmount)), b},
      {"索赔金额", Printed("%s（每满10万+1分）", formatFloat(r.ClaimAmount)), c},
  };
  int64_t score = 0;
  for (const auto& part : r.ScoreParts) score += part.Points;
  r.RiskScore = std::min<int64_t>(score, 100);
  std::string points = std::to_string(r.RiskScore);
  if (r.RiskScore >= 50) {
    r.RiskLevel = "high";
    r.ScoreReason = "风险评分 " + points + " 分，达到高风险门槛（≥50），需重点关注。";
  } else if (r.RiskScore < 20) {
    r.RiskLevel = "low";
    r.ScoreReason = "风险评分 " + points + " 分，低于中风险门槛（<20），风险较低。";
  } else {
    r.RiskLevel = "medium";
    r.ScoreReason = "风险评分 " + points + " 分，达到中风险门槛（20≤分数<50）。";
  }
}

namespace {

// The urgent items in their final order, read step by step: each read asks only for the
// room the limit leaves, so a limited answer never holds the whole list.
class UrgentList {
 public:
  UrgentList(std::vector<ContractDashboardUrgent>& items, std::optional<int64_t> limit)
      : items_(items), limit_(limit && *limit >= 1 ? limit : std::nullopt) {}
  bool Full() const { return limit_ && int64_t(items_.size()) >= *limit_; }
  // The bound of the next read's LIMIT: what is left of the limit, -1 (no bound) without one.
  int64_t Room() const { return limit_ ? std::max<int64_t>(*limit_ - int64_t(items_.size()), 0) : -1; }
  void Add(ContractDashboardUrgent item) { items_.push_back(std::move(item)); }

 private:
  std::vector<ContractDashboardUrgent>& items_;
  std::optional<int64_t> limit_;
};

// Contracts of one end-day window read as urgent items of one kind.
struct EndingRead {
  const char* type;
  const char* before;  // the message around the end day
  const char* after;
  std::string where;
  std::vector<dal::Value> args;
  std::string order;
};

const std::string kEndDay = dal::DayOf("end_date");
// The stored end day reads as a calendar date (the days of an item are counted from it);
// any other text is 0 days from today. A modifier makes date() carry a day past the month's
// end into the next, so only a real date reads back as itself; year 0 is no date here.
const std::string kDatedEnd =
    "(date(" + kEndDay + ", '+0 days') IS " + kEndDay + " AND " + kEndDay + " >= '0001-01-01')";
const std::string kExpiredWindow = kEndDay + " < ? AND COALESCE(htsfgd, 0) = 0";
const std::string kSoonWindow = kEndDay + " >= ? AND " + kEndDay + " <= ?";
// Whole days order as their end day, and within a day as the stored text: the same order as
// end_date alone, but one an index on the day and the text gives without sorting.
const std::string kByDay = kEndDay + ", end_date, id";
const std::string kByStored = "end_date, id";

// The reads of the urgent contracts in the order sortUrgent gives the expiring ones (appended
// first, by end date) and then the expired ones (by end date): the expired of a past date,
// most overdue first; those 0 days away (ending today, or with an end day that is no date),
// the expiring before the expired; then the other expiring, soonest first.
std::vector<EndingRead> EndingReads(const std::string& today, const std::string& limit) {
  return {
      {"expired", "合同已于 ", " 过期，合同尚未归档", kExpiredWindow + " AND " + kDatedEnd, {today}, kByDay},
      {"expire_soon",
       "合同将于 ",
       " 到期",
       kSoonWindow + " AND (" + kEndDay + " = ? OR NOT " + kDatedEnd + ")",
       {today, limit, today},
       kByStored},
      {"expired", "合同已于 ", " 过期，合同尚未归档", kExpiredWindow + " AND NOT " + kDatedEnd, {today}, kByStored},
      {"expire_soon",
       "合同将于 ",
       " 到期",
       kEndDay + " > ? AND " + kEndDay + " <= ? AND " + kDatedEnd,
       {today, limit},
       kByDay},
  };
}

Status AddEnding(dal::Conn& c, const EndingRead& read, const std::string& today, UrgentList& urgent) {
  if (urgent.Full()) return Status::Ok();
  auto args = read.args;
  args.push_back(urgent.Room());
  return c.Each(
      "SELECT htbh, htmc, " + kEndDay + " AS end_day, htje FROM contract WHERE " + read.where + " ORDER BY " +
          read.order + " LIMIT ?",
      args, [&](const dal::Row& row) {
        std::string day = formatDate(dal::ToText(row.values[2]));
        urgent.Add({read.type, "danger", dal::ToText(row.values[0]), dal::ToText(row.values[1]),
                    read.before + day + read.after, AmountOf(row.values[3]).ToString(), daysBetween(today, day)});
        return Status::Ok();
      });
}

Result<int64_t> CountWhere(dal::Conn& c, const std::string& where, const std::vector<dal::Value>& args) {
  auto n = c.Scalar("SELECT COUNT(*) FROM contract WHERE " + where, args);
  if (!n) return n.status();
  return IntegerOf(*n);
}

// The records of one table grouped by contract number (NULL and "" are one number), so a
// number that two contracts share is not counted twice.
struct RecordGroups {
  const char* table;
  const char* amount;
  const char* type;
  const char* desc;
};

// The number of numbers and the total of every record.
Result<std::pair<int64_t, Decimal>> CountGroups(dal::Conn& c, const RecordGroups& g) {
  auto rows = c.Query("SELECT COUNT(*), " + dal::SumOrZero("cents") + " FROM (SELECT " + dal::CentsSum(g.amount) +
                      " AS cents FROM " + g.table + " GROUP BY COALESCE(htbh, ''))");
  if (!rows) return rows.status();
  const auto& row = rows->front().values;
  return std::pair{IntegerOf(row[0]), Decimal::FromCents(IntegerOf(row[1]))};
}

// One urgent item per number, by number, its amounts summed; the name is that of the first
// contract with the number ("" when none has it).
Status AddGroups(dal::Conn& c, const RecordGroups& g, UrgentList& urgent) {
  if (urgent.Full()) return Status::Ok();
  return c.Each(
      "SELECT r.htbh, COALESCE((SELECT htmc FROM contract WHERE contract.htbh = r.htbh ORDER BY id LIMIT 1), '') "
      "AS htmc, r.cents FROM (SELECT COALESCE(htbh, '') AS htbh, " +
          dal::CentsSum(g.amount) + " AS cents FROM " + g.table +
          " GROUP BY COALESCE(htbh, '') ORDER BY COALESCE(htbh, '') LIMIT ?) AS r ORDER BY r.htbh",
      {urgent.Room()}, [&](const dal::Row& row) {
        urgent.Add({g.type, "warning", dal::ToText(row.values[0]), dal::ToText(row.values[1]), g.desc,
                    formatFloat(Decimal::FromCents(IntegerOf(row.values[2]))), 0});
        return Status::Ok();
      });
}

const RecordGroups kBreaches{"contract_breach", "wyje", "breach", "存在违约记录，请跟进处理"};
const RecordGroups kClaims{"contract_claim", "spje", "claim", "存在索赔记录，请跟进处理"};

// The sums over every contract and every payment, which no index shortens (each reads all
// rows), kept while the data stamp holds (kept_facts.h).
struct RegisterSums {
  ContractStatistics totals;
  int64_t paidCents = 0;
};

dal::KeptFacts<int, RegisterSums> keptSums(1);

Result<int64_t> PaidCents(dal::Database& db) {
  return db.ReadAside([](dal::Conn& c) -> Result<int64_t> {
    auto paid = c.Scalar("SELECT " + dal::CentsSum("sjje") + " FROM payment_history");
    if (!paid) return paid.status();
    return IntegerOf(*paid);
  });
}

// The sums, inside a read: both in its snapshot.
Result<RegisterSums> ReadSums(const ContractService& contracts) {
  auto totals = GetContractStatistics(contracts, ContractListRequest{});
  if (!totals) return totals.status();
  auto paid = PaidCents(contracts.DB);
  if (!paid) return paid.status();
  return RegisterSums{std::move(*totals), *paid};
}

Result<std::shared_ptr<RegisterSums>> SumsOf(const ContractService& contracts) {
  dal::Database& db = contracts.DB;
  dal::DataStamp stamp = db.Stamp();
  if (auto kept = keptSums.Find(stamp, 0)) return kept;
  if (stamp.openId != 0) {
    // The two scans side by side, each in a snapshot of its own begun after the stamp. When
    // the stamp still holds after both, nothing was committed between: both read the data of
    // the stamp, which is what they are kept for.
    auto totals =
        std::async(std::launch::async, [&] { return GetContractStatistics(contracts, ContractListRequest{}); });
    auto paid = PaidCents(db);
    auto counted = totals.get();
    if (counted && paid && db.Stamp() == stamp) {
      auto sums = std::make_shared<RegisterSums>(RegisterSums{std::move(*counted), *paid});
      keptSums.Keep(stamp, 0, sums);
      return sums;
    }
  }
  // A write came between (or this thread is inside a transaction): one snapshot for both.
  return db.ReadAside(
      [&](dal::Conn& c) { return keptSums.Get(c, 0, [&](dal::Conn&) { return ReadSums(contracts); }); });
}

}  // namespace

Result<ContractDashboardResult> GetContractDashboard(const ContractService& contracts, int64_t days,
                                                     std::optional<int64_t> urgentLimit) {
  if (days < 1) days = 30;
  auto todayDate = datetime::Date::Today();
  std::string today = todayDate.Format();
  std::string limit = datetime::Date::FromDaysSinceEpoch(todayDate.DaysSinceEpoch() + long(days)).Format();
  ContractDashboardResult out;
  // The sums are read beside the rest, on connections of their own; inside a transaction (no
  // stamp) by its own thread, so that they see its writes.
  bool aside = contracts.DB.Stamp().openId != 0;
  std::future<Result<std::shared_ptr<RegisterSums>>> sumsAside;
  if (aside) sumsAside = std::async(std::launch::async, [&] { return SumsOf(contracts); });
  // A read only, in one snapshot: it runs beside the other pages' reads and every write.
  auto s = contracts.DB.ReadAside([&](dal::Conn& c) -> Status {
    auto& risk = out.Risk;
    const std::string startDay = dal::DayOf("start_date");
    auto soon = CountWhere(c, kSoonWindow, {today, limit});
    if (!soon) return soon.status();
    risk.ExpireSoon = *soon;
    auto expired = CountWhere(c, kExpiredWindow, {today});
    if (!expired) return expired.status();
    risk.Expired = *expired;
    auto starting = CountWhere(c, startDay + " >= ? AND " + startDay + " <= ?", {today, limit});
    if (!starting) return starting.status();
    risk.StartSoon = *starting;
    auto breaches = CountGroups(c, kBreaches);
    if (!breaches) return breaches.status();
    std::tie(risk.BreachCount, risk.BreachAmount) = *breaches;
    auto claims = CountGroups(c, kClaims);
    if (!claims) return claims.status();
    std::tie(risk.ClaimCount, risk.ClaimAmount) = *claims;

    UrgentList urgent(out.Urgent, urgentLimit);
    for (const auto& read : EndingReads(today, limit))
      if (auto added = AddEnding(c, read, today, urgent); !added) return added;
    for (const auto* groups : {&kBreaches, &kClaims})
      if (auto added = AddGroups(c, *groups, urgent); !added) return added;
    return Status::Ok();
  });
  auto sums = aside ? sumsAside.get() : SumsOf(contracts);
  if (!s) return s;
  if (!sums) return sums.status();
  out.Totals = (*sums)->totals;
  Decimal unpaid = out.Totals.TotalAmount - Decimal::FromCents((*sums)->paidCents);
  out.Risk.UnpaidAmount = unpaid.IsNegative() ? Decimal() : unpaid;
  out.UrgentTotal = out.Risk.ExpireSoon + out.Risk.Expired + out.Risk.BreachCount + out.Risk.ClaimCount;
  ScoreRisk(out.Risk);
  sortUrgent(out.Urgent);  // the reads already give this order, which the limit relies on
  return out;
}

nlohmann::json ToJson(const ContractStatistics& s) {
  nlohmann::json counts = nlohmann::json::object();
  for (const auto& [status, n] : s.StatusCounts) counts[status] = n;
  return {{"total", s.Total}, {"totalAmount", s.TotalAmount.ToString()}, {"statusCounts", counts}};
}

nlohmann::json ToJson(const ContractDashboardResult& d) {
  nlohmann::json out = ToJson(d.Totals);
  out["urgent"] = nlohmann::json::array();
  out["urgentTotal"] = d.UrgentTotal;
  for (const auto& u : d.Urgent)
    out["urgent"].push_back({{"type", u.Type},
                             {"level", u.Level},
                             {"htbh", u.Htbh},
                             {"htmc", u.Htmc},
                             {"desc", u.Desc},
                             {"amount", u.Amount},
                             {"days", u.Days}});
  const auto& r = d.Risk;
  nlohmann::json parts = nlohmann::json::array();
  for (const auto& p : r.ScoreParts) parts.push_back({{"label", p.Label}, {"detail", p.Detail}, {"points", p.Points}});
  out["risk"] = {{"expireSoon", r.ExpireSoon},
                 {"expired", r.Expired},
                 {"startSoon", r.StartSoon},
                 {"breachCount", r.BreachCount},
                 {"breachAmount", r.BreachAmount.ToDouble()},
                 {"claimCount", r.ClaimCount},
                 {"claimAmount", r.ClaimAmount.ToDouble()},
                 {"unpaidAmount", r.UnpaidAmount.ToDouble()},
                 {"riskScore", r.RiskScore},
                 {"riskLevel", r.RiskLevel},
                 {"scoreParts", parts},
                 {"scoreReason", r.ScoreReason}};
  return out;
}

}  // namespace cv::service::files
