#include "app/service/files/contract_dashboard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/service/files/contract_service.h"
#include "framework/dal/database.h"
#include "framework/datetime/datetime.h"

namespace cv::service::files {

using dto::files::ContractListRequest;

// The exact sum of an amount column: every amount rounded to cents, the cents summed as
// integers, so no floating error builds up over many rows.
static std::string CentsSum(std::string_view column) {
  return "COALESCE(SUM(CAST(ROUND(" + std::string(column) + " * 100) AS INTEGER)), 0)";
}

static int64_t IntegerOf(const dal::Value& v) {
  if (auto n = std::get_if<int64_t>(&v)) return *n;
  if (auto d = std::get_if<double>(&v)) return int64_t(*d);
  return 0;
}

static Decimal FromCents(int64_t cents) {
  std::string digits = std::to_string(cents < 0 ? -(cents / 100) : cents / 100);
  int64_t rest = std::llabs(cents % 100);
  char tail[8];
  std::snprintf(tail, sizeof tail, ".%02lld", static_cast<long long>(rest));
  return *Decimal::Parse((cents < 0 ? "-" : "") + digits + tail);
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
  return contracts.DB.Run([&](dal::Conn& c) -> Result<ContractStatistics> {
    ContractStatistics out;
    auto total = query.Count(c);
    if (!total) return total.status();
    out.Total = *total;
    auto sum = query;
    auto cents = c.Scalar(sum.Columns(CentsSum("htje")).SelectSql(), sum.Args());
    if (!cents) return cents.status();
    out.TotalAmount = FromCents(IntegerOf(*cents));
    auto groups = query;
    groups.Columns("htzt, COUNT(*) AS count").GroupBy("htzt");
    // NULL and "" are one unset status: their counts add up
    auto s = c.Each(groups.SelectSql(), groups.Args(), [&](const dal::Row& row) {
      out.StatusCounts[dal::ToText(row.values[0])] += IntegerOf(row.values[1]);
      return Status::Ok();
    });
    if (!s) return s;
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

// The contracts whose end day satisfies `window`, as urgent items of `type`; returns their
// number.
static Result<int64_t> AddEnding(dal::Conn& c, const std::string& window, const std::vector<dal::Value>& args,
                                 const std::string& type, const std::string& before, const std::string& after,
                                 const std::string& today, std::vector<ContractDashboardUrgent>& urgent) {
  int64_t n = 0;
  auto s = c.Each("SELECT htbh, htmc, substr(end_date, 1, 10) AS end_day, htje FROM contract WHERE " + window +
                      " ORDER BY end_date ASC, id ASC",
                  args, [&](const dal::Row& row) {
                    std::string day = formatDate(dal::ToText(row.values[2]));
                    urgent.push_back({type, "danger", dal::ToText(row.values[0]), dal::ToText(row.values[1]),
                                      before + day + after, AmountOf(row.values[3]).ToString(),
                                      daysBetween(today, day)});
                    ++n;
                    return Status::Ok();
                  });
  if (!s) return s;
  return n;
}

// One urgent item per contract number of the records in `table` (NULL and "" are one
// number), its amounts summed first, so a number that two contracts share is not counted
// twice. Returns the number of numbers and their total.
static Result<std::pair<int64_t, Decimal>> AddRecordSums(dal::Conn& c, const std::string& table,
                                                         const std::string& amount, const std::string& type,
                                                         const std::string& desc,
                                                         std::vector<ContractDashboardUrgent>& urgent) {
  int64_t numbers = 0, totalCents = 0;
  auto s = c.Each(
      "SELECT r.htbh, COALESCE((SELECT htmc FROM contract WHERE contract.htbh = r.htbh ORDER BY id LIMIT 1), '') "
      "AS htmc, r.cents FROM (SELECT COALESCE(htbh, '') AS htbh, " + CentsSum(amount) + " AS cents FROM " + table +
          " GROUP BY COALESCE(htbh, '')) AS r ORDER BY r.htbh",
      {}, [&](const dal::Row& row) {
        int64_t cents = IntegerOf(row.values[2]);
        urgent.push_back({type, "warning", dal::ToText(row.values[0]), dal::ToText(row.values[1]), desc,
                          formatFloat(FromCents(cents)), 0});
        ++numbers;
        totalCents += cents;
        return Status::Ok();
      });
  if (!s) return s;
  return std::pair{numbers, FromCents(totalCents)};
}

Result<ContractDashboardResult> GetContractDashboard(const ContractService& contracts, int64_t days) {
  if (days < 1) days = 30;
  auto todayDate = datetime::Date::Today();
  std::string today = todayDate.Format();
  std::string limit = datetime::Date::FromDaysSinceEpoch(todayDate.DaysSinceEpoch() + long(days)).Format();
  ContractDashboardResult out;
  auto totals = GetContractStatistics(contracts, ContractListRequest{});
  if (!totals) return totals.status();
  out.Totals = std::move(*totals);
  auto s = contracts.DB.Run([&](dal::Conn& c) -> Status {
    auto& risk = out.Risk;
    const std::string endDay = "substr(end_date, 1, 10)", startDay = "substr(start_date, 1, 10)";
    auto soon = AddEnding(c, endDay + " >= ? AND " + endDay + " <= ?", {today, limit}, "expire_soon", "合同将于 ",
                          " 到期", today, out.Urgent);
    if (!soon) return soon.status();
    risk.ExpireSoon = *soon;
    auto expired = AddEnding(c, endDay + " < ? AND COALESCE(htsfgd, 0) = 0", {today}, "expired", "合同已于 ",
                             " 过期，合同尚未归档", today, out.Urgent);
    if (!expired) return expired.status();
    risk.Expired = *expired;
    auto starting = c.Scalar("SELECT COUNT(*) FROM contract WHERE " + startDay + " >= ? AND " + startDay + " <= ?",
                             {today, limit});
    if (!starting) return starting.status();
    risk.StartSoon = IntegerOf(*starting);
    auto breaches = AddRecordSums(c, "contract_breach", "wyje", "breach", "存在违约记录，请跟进处理", out.Urgent);
    if (!breaches) return breaches.status();
    std::tie(risk.BreachCount, risk.BreachAmount) = *breaches;
    auto claims = AddRecordSums(c, "contract_claim", "spje", "claim", "存在索赔记录，请跟进处理", out.Urgent);
    if (!claims) return claims.status();
    std::tie(risk.ClaimCount, risk.ClaimAmount) = *claims;
    auto paid = c.Scalar("SELECT " + CentsSum("sjje") + " FROM payment_history");
    if (!paid) return paid.status();
    Decimal unpaid = out.Totals.TotalAmount - FromCents(IntegerOf(*paid));
    risk.UnpaidAmount = unpaid.IsNegative() ? Decimal() : unpaid;
    return Status::Ok();
  });
  if (!s) return s;
  ScoreRisk(out.Risk);
  sortUrgent(out.Urgent);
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
  for (const auto& u : d.Urgent)
    out["urgent"].push_back({{"type", u.Type}, {"level", u.Level}, {"htbh", u.Htbh}, {"htmc", u.Htmc},
                             {"desc", u.Desc}, {"amount", u.Amount}, {"days", u.Days}});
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
