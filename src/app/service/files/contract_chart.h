#pragma once
// Chart data: the filtered contracts counted by one dimension and matched against that
// dimension's reference list.
#include <string>
#include <vector>

#include "app/dto/files/chart_stat_response.h"
#include "app/dto/files/contract_list_request.h"
#include "framework/result.h"

namespace cv::service::files {

class ContractService;

// The counts by `dimension` ("ywy", "zrr", "jsfs", "htxs", "htzt", "htzxfs", "money_type",
// "ssxm", "zrbm"; any other text counts by "htfl"): each reference name in reference order
// whose count is above 0, then "未设置" (no value) and "其他" (a value that is no reference
// name) when above 0. The three tree dimensions count a stored path for its top-level
// node (cut before the first "/" or "／" unless it stands first). No contract: none. The
// dimension only picks a row of a fixed table; it never reaches the SQL. A failed read is
// an error.
Result<std::vector<dto::files::ChartStatResponse>> GetContractChartData(const ContractService& contracts,
                                                                        const std::string& dimension,
                                                                        const dto::files::ContractListRequest& request);

// The top-level node of a stored tree value.
std::string TopLevelName(const std::string& value);

}  // namespace cv::service::files
