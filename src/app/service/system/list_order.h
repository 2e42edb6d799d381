#pragma once
// The sort choice of a list request. Only a column named in code ever reaches the SQL:
// the requested key is looked up in a whitelist.
#include <string>
#include <string_view>
#include <vector>

#include "app/dto/system/sorted_page_request.h"

namespace cv::service::system {

// "ASC" when `isAsc` is at least three characters long and begins with "asc", else "DESC".
std::string OrderRuleOf(std::string_view isAsc);

// "operTime" gives "oper_time": "_" before every capital letter, then all in lower case.
std::string CamelToSnake(std::string_view key);

// Fills request.OrderRule from IsAsc, and an empty OrderByColumn with `defaultKey`.
void FixOrder(dto::system::SortedPageRequest& request, std::string_view defaultKey);

// "column RULE": the request's OrderByColumn in snake case when it is one of `allowed`,
// else `fallback`; the rule is "ASC" only when OrderRule says so, else "DESC".
std::string OrderClause(const dto::system::SortedPageRequest& request, const std::vector<std::string_view>& allowed,
                        std::string_view fallback);

}  // namespace cv::service::system
