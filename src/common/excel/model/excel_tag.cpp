/*
 * Parses the short text that ties a record field to a sheet column. GetTag first collects the
 * recognised items from left to right, then passes each non-empty value to setValue, so a later
 * item overwrites an earlier one with the same key.
 */
#include "common/excel/model/excel_tag.h"

#include <charconv>
#include <vector>

namespace cv::excel::model {

namespace {

constexpr std::string_view kKeys[] = {"name", "index", "width", "replace", "style"};

// An 8-bit signed number: unreadable text gives 0, a number out of range its nearest bound.
int SmallNumber(std::string_view text) {
  // from_chars accepts a leading minus but not a plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long long v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a number, so "12px" gives 0, not 12.
  if (ptr != text.data() + text.size() || text.empty()) return 0;
  if (ec == std::errc::result_out_of_range) return text.front() == '-' ? -128 : 127;
  if (ec != std::errc()) return 0;
  return v < -128 ? -128 : v > 127 ? 127 : int(v);
}

}  // namespace

Status ExcelTag::GetTag(std::string_view tagText) {
  struct Item {
    std::string_view text, value;
  };
  std::vector<Item> items;
  size_t pos = 0;
  while (pos < tagText.size()) {
    bool matched = false;
    for (std::string_view key : kKeys) {
      if (tagText.substr(pos, key.size() + 1) != std::string(key) + ":") continue;
      size_t end = tagText.find(';', pos + key.size() + 1);
      // An item without its closing semicolon is not taken.
      if (end == std::string_view::npos) continue;
      size_t valueStart = pos + key.size() + 1;
      items.push_back({tagText.substr(pos, end + 1 - pos), tagText.substr(valueStart, end - valueStart)});
      pos = end + 1;
      matched = true;
      break;
    }
    if (!matched) ++pos;
  }
  if (items.empty()) return Status::Error("未匹配到值");
  // Skipping empty values keeps the defaults: "index:;" leaves Index at -1, where SmallNumber
  // would give 0, the first column.
  for (const auto& item : items)
    if (!item.value.empty()) setValue(item.text, item.value);
  return Status::Ok();
}

void ExcelTag::setValue(std::string_view item, std::string_view value) {
  auto has = [&](std::string_view key) { return item.find(key) != std::string_view::npos; };
  if (has("name")) Name = std::string(value);
  if (has("index")) Index = SmallNumber(value);
  if (has("width")) Width = SmallNumber(value);
  if (has("replace")) Replace = std::string(value);
  if (has("style")) Style = std::string(value);
}

}  // namespace cv::excel::model
