/*
 * Turns a requested sort into an ORDER BY fragment in two steps. FixOrder comes first because
 * OrderClause reads the OrderRule it fills, not IsAsc.
 */
#include "app/service/system/list_order.h"

#include <algorithm>
#include <cctype>

namespace cv::service::system {

std::string OrderRuleOf(std::string_view isAsc) {
  return isAsc.size() >= 3 && isAsc.starts_with("asc") ? "ASC" : "DESC";
}

std::string CamelToSnake(std::string_view key) {
  std::string out;
  for (char c : key) {
    // The cast matters: isupper is undefined for a negative char, which a non-ASCII byte can be.
    if (std::isupper(static_cast<unsigned char>(c))) out += '_';
    out += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

void FixOrder(dto::system::SortedPageRequest& request, std::string_view defaultKey) {
  request.OrderRule = OrderRuleOf(request.IsAsc);
  if (request.OrderByColumn.empty()) request.OrderByColumn = defaultKey;
}

std::string OrderClause(const dto::system::SortedPageRequest& request, const std::vector<std::string_view>& allowed,
                        std::string_view fallback) {
  std::string column = CamelToSnake(request.OrderByColumn);
  // The fallback is not looked up in `allowed`, so callers must pass a real column name.
  if (std::find(allowed.begin(), allowed.end(), column) == allowed.end()) column = fallback;
  return column + (request.OrderRule == "ASC" ? " ASC" : " DESC");
}

}  // namespace cv::service::system
