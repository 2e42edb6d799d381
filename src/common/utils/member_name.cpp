/*
 * Builds the member name from the JSON key, or from the column without one; a key not starting
 * with a-z stays unchanged.
 */
#include "common/utils/member_name.h"

#include "common/utils/camel_case.h"

namespace cv::utils {

std::string MemberName(std::string_view json, std::string_view column) {
  if (json.empty()) return toCamelCase(column);
  std::string name(json);
  if (name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
  return name;
}

}  // namespace cv::utils
