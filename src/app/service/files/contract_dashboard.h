#pragma once
// The contract statistics and the home-page dashboard: totals, the urgent items and the
// risk score. They only read; amounts are summed exactly, in cents.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/dto/files/contract_list_request.h"
#include "framework/decimal/decimal.h"
#include "framework/result.h"

namespace cv::service::files {

class ContractService;

struct ContractStatistics {
  int64_t Total = 0;
  Decimal TotalAmount;
  std::map<std::string, int64_t> StatusCounts;  // an unset status counts under ""
};

struct ContractDashboardUrgent {
  std::string Type;   // "expire_soon", "expired", "breach" or "claim"
  std::string Level;  // "danger" or "warning"
  std::string Htbh{}, Htmc{}, Desc{}, Amount{};
  int64_t Days = 0;  // from today to the end date; 0 for breaches and claims
};

struct RiskScorePart {
  std::string Label, Detail;
  int64_t Points = 0;
};

struct ContractDashboardRisk {
  int64_t ExpireSoon = 0, Expired = 0, StartSoon = 0, BreachCount = 0, ClaimCount = 0;
  Decimal BreachAmount, ClaimAmount, UnpaidAmount;
  int64_t RiskScore = 0;
  std::string RiskLevel;
  std::vector<RiskScorePart> ScoreParts;
  std::string ScoreReason;
};

struct ContractDashboardResult {
  ContractStatistics Totals;
  std::vector<ContractDashboardUrgent> Urgent;
  int64_t UrgentTotal = 0;  // the items of the whole list, however many Urgent holds
  ContractDashboardRisk Risk;
};

// Count, amount and count per status of the filtered contracts. A failed read is an error.
Result<ContractStatistics> GetContractStatistics(const ContractService& contracts,
                                                 const dto::files::ContractListRequest& request);

// The dashboard over every contract with a window of `days` (below 1: 30) from today. The
// windows compare the stored dates by their day, both ends included. With `urgentLimit`
// (below 1: none) the urgent list holds only that many first items of the whole sorted list;
// every count, sum and the score are still over everything. The totals and the paid sum are
// kept between calls while no row of the database changes. A failed read is an error.
Result<ContractDashboardResult> GetContractDashboard(const ContractService& contracts, int64_t days,
                                                     std::optional<int64_t> urgentLimit = std::nullopt);

// The score from its parts (at most 100), its six parts, level and reason.
void ScoreRisk(ContractDashboardRisk& risk);

// Whole days from `from` to `to` (yyyy-mm-dd); 0 when either does not read.
int64_t daysBetween(std::string_view from, std::string_view to);
// A stored date or date-time shown as yyyy-mm-dd (its own zone); shorter text unchanged.
std::string formatDate(std::string_view text);
// Stable: "danger" (and unknown levels) before "warning" before "info", then fewer days.
void sortUrgent(std::vector<ContractDashboardUrgent>& list);
// The amount with exactly two decimals.
std::string formatFloat(const Decimal& amount);

nlohmann::json ToJson(const ContractStatistics& s);
nlohmann::json ToJson(const ContractDashboardResult& d);

}  // namespace cv::service::files
