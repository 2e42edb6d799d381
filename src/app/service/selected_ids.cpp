/*
 * Reads a comma-separated list into ids in their given order, keeping duplicates and dropping
 * every item that is not a whole number.
 */
#include "app/service/list_query.h"

#include <charconv>

#include "common/utils/trim_space.h"

namespace cv::service {

std::vector<int64_t> parseIds(std::string_view text) {
  std::vector<int64_t> ids;
  while (true) {
    size_t comma = text.find(',');
    std::string_view item = utils::TrimSpace(text.substr(0, comma));
    int64_t id = 0;
    auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), id);
    // Parsing must use up the item, so "3, 12a,,7" gives 3 and 7; a number beyond int64_t fails
    // through ec.
    if (!item.empty() && ec == std::errc() && end == item.data() + item.size()) ids.push_back(id);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return ids;
}

}  // namespace cv::service
