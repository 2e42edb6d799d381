#pragma once
// Record JSON written straight to text: the very bytes that ToJson(r) dumped with
// nlohmann-json (keys in ascending order, UTF-8 kept, invalid UTF-8 replaced) gives, without
// building the tree first. A page of wide rows spends most of its reply time there.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dal/value.h"

namespace cv::dal::detail {

// The positions of `keys` in the order a JSON object holds its members: ascending, and of
// equal keys only the last, as assignment to one key leaves it.
std::vector<size_t> KeyOrder(const std::vector<std::string_view>& keys);

// `text` as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view text);

void AppendJsonValue(std::string& out, int64_t v);
void AppendJsonValue(std::string& out, int v);
void AppendJsonValue(std::string& out, double v);
void AppendJsonValue(std::string& out, bool v);
void AppendJsonValue(std::string& out, const std::string& v);
void AppendJsonValue(std::string& out, const Decimal& v);
void AppendJsonValue(std::string& out, const datetime::Date& v);
void AppendJsonValue(std::string& out, const datetime::Datetime& v);
// A cell of any kind: none is null.
void AppendJsonValue(std::string& out, const Value& v);

}  // namespace cv::dal::detail
