#pragma once
// The member name a field answers to in export look-ups ("UserName", "Htbh").
//
// Descriptors carry the JSON key and the column, not the C++ member's name, so the member
// name is derived: the JSON key with its first letter upper-cased ("userName" → "UserName"),
// or, for a field without a JSON key, the camel case of its column ("start_date" →
// "StartDate"). The JSON key comes first because it follows the member's spelling where a
// column may not (column "ipaddr", key "ipaddr"; column "user_id", key "userId").
#include <string>
#include <string_view>
#include <vector>

#include "framework/dal/record.h"

namespace cv::utils {

// The member name of a field with this JSON key and column; "" when both are empty.
std::string MemberName(std::string_view json, std::string_view column);

// The member names of R's fields, in the order of R::fields().
template <class R>
const std::vector<std::string>& MemberNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& f : R::fields()) out.push_back(MemberName(f.json, f.column));
    return out;
  }();
  return names;
}

}  // namespace cv::utils
