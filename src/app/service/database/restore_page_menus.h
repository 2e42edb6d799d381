#pragma once
// The menu rows through which user 1 reaches the restore page, after a restore.
#include <string>
#include <vector>

#include "framework/result.h"

namespace cv::dal {
class Conn;
}

namespace cv::service::database {

// Puts the restore page's menu row and each of its parents back as shipped in `c`'s main
// database when one is missing or differs from the shipped row in what leads to the page
// (parent, path, component, type, frame, visibility, status): user 1 may change or remove
// any menu, and a backup holding that would leave no way back to the restore. Returns the
// shipped names of the rows put back, parents first.
Result<std::vector<std::string>> PutBackRestorePageMenus(dal::Conn& c);

}  // namespace cv::service::database
