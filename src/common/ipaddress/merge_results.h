#pragma once
// One place out of several services' answers.
#include <optional>
#include <vector>

#include "common/ipaddress/ip_location.h"

namespace cv::ipaddress {

// None for no answers, the answer itself for one. Otherwise the answers are grouped by
// city (blanks around it ignored, answers without a city left out); the biggest group
// wins, the earlier first answer breaking a tie, and its first answer is returned. When no
// answer names a city, the first answer.
std::optional<IPLocationData> MergeResults(const std::vector<IPLocationData>& results);

}  // namespace cv::ipaddress
