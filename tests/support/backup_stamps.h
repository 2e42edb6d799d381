#pragma once
// The local time stamps that backups made this second and the next few seconds take in their
// names ("yyyy-mm-dd_hhmmss"), for files a test lays under those names first.
#include <string>
#include <vector>

namespace cv::testing {

std::vector<std::string> StampsOfTheNextSeconds(int count);

}  // namespace cv::testing
