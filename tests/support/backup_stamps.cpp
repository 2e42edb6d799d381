#include "support/backup_stamps.h"

#include <chrono>
#include <ctime>

namespace cv::testing {

std::vector<std::string> StampsOfTheNextSeconds(int count) {
  std::vector<std::string> stamps;
  const auto now = std::chrono::system_clock::now();
  for (int s = 0; s < count; ++s) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now + std::chrono::seconds(s));
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &tm);
    stamps.emplace_back(stamp);
  }
  return stamps;
}

}  // namespace cv::testing
