#pragma once
// A copy in memory of the columns a large list filters on, with the row ids, so that a page
// of a filtered register is found without SQLite reading every row for the count.
//
// Invariant: a copy is used only under the connection lock and only while the data stamp of
// the connection equals the stamp it was read under (kept_facts.h), so no write, restore or
// clear is ever missed; each condition is answered exactly as SQLite answers it, or not at all (the caller
// then asks SQLite).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/service/list_condition.h"

namespace cv::dal {
class Conn;
}

namespace cv::service {

struct CachedPage {
  std::vector<int64_t> Ids;  // the page's ids, ascending
  int64_t Total = 0;         // every match
};

// The rows of `table` (ordered by `idColumn` ascending) where every condition holds: `limit`
// ids from `offset` on, and the number of matches. Nothing when a condition is one the copy
// cannot answer exactly (a pattern on a column holding numbers, a bound not of a day, ...).
// A failed read of the table also gives nothing, and so does the first page asked after any
// write: the copy is read for the second.
std::optional<CachedPage> FindCachedPage(dal::Conn& c, std::string_view table, std::string_view idColumn,
                                         const std::vector<Condition>& conditions, int64_t offset, int64_t limit);

// SQLite's LIKE without ESCAPE: "%" any run of characters, "_" one character, ASCII letters
// matched without regard to case, every other character as itself.
bool LikeMatch(std::string_view pattern, std::string_view text);

}  // namespace cv::service
