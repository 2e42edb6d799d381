/*
 * Counts the filtered contracts per value of one column in SQL, gathers the groups into buckets by
 * name, then walks the reference names in order to take their buckets out. What no reference name
 * claims is left for the two closing entries, so the entries' counts rest on one total.
 */
#include "app/service/files/contract_chart.h"

#include <map>

#include "app/service/files/contract_service.h"
#include "app/service/scan_rows.h"
#include "framework/dal/database.h"

namespace cv::service::files {

using dto::files::ChartStatResponse;

namespace {

// For a tree, the names are those of the root nodes alone (pid = 0), since stored paths are cut to
// their root before they are matched.
struct Dimension {
  const char* type;
  const char* column;  // grouped contract column
  const char* names;   // the reference names, in reference order
  bool tree;           // values are paths: counted for their top-level node
};

// Every dimension a chart can count by; the last row stands for any other type.
constexpr Dimension kDimensions[] = {
    {"ywy", "ywy", "SELECT salesperson FROM salesperson_set ORDER BY id", false},
    {"zrr", "zrr", "SELECT liable_party FROM liable_party_set ORDER BY id", false},
    {"jsfs", "jsfs", "SELECT payment FROM payment_set ORDER BY id", false},
    {"htxs", "htxs", "SELECT form FROM form_set ORDER BY id", false},
    {"htzt", "htzt", "SELECT status FROM status_set ORDER BY id", false},
    {"htzxfs", "htzxfs", "SELECT performance FROM performance_set ORDER BY id", false},
    {"money_type", "money_type", "SELECT currencytype FROM currencytype_set ORDER BY id", false},
    {"ssxm", "ssxm", "SELECT type_name FROM project_type_set WHERE pid = 0 ORDER BY id", true},
    {"zrbm", "zrbm", "SELECT depart_name FROM liable_department_set WHERE pid = 0 ORDER BY id", true},
    {"htfl", "htfl", "SELECT category_name FROM contract_category_set WHERE pid = 0 ORDER BY id", true},
};

const Dimension& DimensionOf(const std::string& type) {
  for (const auto& d : kDimensions)
    if (type == d.type) return d;
  // The fallback is by position: a new dimension goes above the last row, or unknown types would
  // count by it.
  return kDimensions[std::size(kDimensions) - 1];
}

}  // namespace

std::string TopLevelName(const std::string& value) {
  // npos is the largest size_t, so min picks the separator that is there, or the earlier of two:
  // "A/B／C" gives "A", while "/B" stays whole.
  size_t cut = std::min(value.find('/'), value.find("／"));
  return cut == std::string::npos || cut == 0 ? value : value.substr(0, cut);
}

Result<std::vector<ChartStatResponse>> GetContractChartData(const ContractService& contracts,
                                                            const std::string& dimension,
                                                            const dto::files::ContractListRequest& request) {
  const Dimension& d = DimensionOf(dimension);
  auto query = contracts.buildContractQuery(request);
  query.Columns(std::string(d.column) + " AS value, COUNT(*) AS count").GroupBy(d.column);
  // A read only, in one snapshot: it runs beside the other pages' reads and every write.
  return contracts.DB.ReadAside([&](dal::Conn& c) -> Result<std::vector<ChartStatResponse>> {
    auto names = ScanTexts(c, d.names, {});
    if (!names) return names.status();
    std::map<std::string, int64_t> buckets;
    int64_t sum = 0;
    auto s = c.Each(query.SelectSql(), query.Args(), [&](const dal::Row& row) {
      std::string value = dal::ToText(row.values[0]);
      if (d.tree) value = TopLevelName(value);
      int64_t n = std::get<int64_t>(row.values[1]);
      // Several groups can share a bucket: paths "A/x" with 2 and "A/y" with 3 make 5 for "A", and
      // NULL and "" both land under "".
      buckets[value] += n;
      sum += n;
      return Status::Ok();
    });
    if (!s) return s;
    std::vector<ChartStatResponse> out;
    // Returning here also keeps the percentages below from dividing by zero.
    if (sum == 0) return out;
    auto add = [&](const std::string& name, int64_t n) {
      if (n > 0) out.push_back({name, n, double(n) / double(sum) * 100});
    };
    int64_t matched = 0;
    std::map<std::string, bool> listed;
    for (const auto& name : *names) {
      // An empty reference name must not claim the "" bucket, which is counted as unset below; it
      // would be subtracted twice from the rest.
      auto it = name.empty() ? buckets.end() : buckets.find(name);
      add(name, it == buckets.end() ? 0 : it->second);
      // A name listed twice adds to matched once, or the remainder would come out too small.
      if (it != buckets.end() && !listed[name]) matched += it->second;
      listed[name] = true;
    }
    int64_t unset = buckets.count("") ? buckets[""] : 0;
    add("未设置", unset);
    // With 20 contracts, 3 unset and 15 matched, 2 remain here, shown as 10 percent.
    add("其他", sum - unset - matched);
    return out;
  });
}

}  // namespace cv::service::files
