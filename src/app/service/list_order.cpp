/*
 * Turns a request's sort fields into a SQL direction and a snake-case column name, which
 * OrderClause checks against the record.
 */
#include "app/service/list_order.h"

#include <cctype>

namespace cv::service {

std::string OrderRuleOf(std::string_view isAsc) {
  // Case matters: "ascending" gives ASC, "ASC" gives DESC.
  return isAsc.size() >= 3 && isAsc.starts_with("asc") ? "ASC" : "DESC";
}

std::string CamelToSnake(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (std::isupper(static_cast<unsigned char>(c))) out += '_';
    out += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace cv::service
