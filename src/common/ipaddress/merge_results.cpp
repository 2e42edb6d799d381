/*
 * Counts the answers per trimmed city in one pass, picks the winning group in a second, and
 * returns a copy of that group's first answer.
 */
#include "common/ipaddress/merge_results.h"

#include <map>
#include <string>

#include "framework/trim_space.h"

namespace cv::ipaddress {

std::optional<IPLocationData> MergeResults(const std::vector<IPLocationData>& results) {
  if (results.empty()) return std::nullopt;
  if (results.size() == 1) return results.front();

  struct Group {
    size_t first;
    size_t size;
  };
  std::map<std::string, Group, std::less<>> groups;
  for (size_t i = 0; i < results.size(); ++i) {
    std::string_view city = TrimSpace(results[i].City);
    if (city.empty()) continue;
    auto [it, added] = groups.try_emplace(std::string(city), Group{i, 0});
    ++it->second.size;
  }
  if (groups.empty()) return results.front();

  const Group* best = nullptr;
  // The map is walked in city order, so a tie needs the stored index: for B, A, A, B the walk
  // meets A first, yet B wins with index 0 against 1.
  for (const auto& [city, group] : groups)
    if (!best || group.size > best->size || (group.size == best->size && group.first < best->first)) best = &group;
  return results[best->first];
}

}  // namespace cv::ipaddress
