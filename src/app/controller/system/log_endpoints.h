#pragma once
// The removal endpoints the login log and the operation log share.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "framework/datetime/datetime.h"
#include "framework/result.h"

namespace cv::http {
class Context;
}

namespace cv::controller::system {

// DELETE …/:ids — the path parameter `param` read as whole numbers joined by "," (any
// other piece: code 500 with the conversion error, nothing removed), handed to `remove`.
void RemoveByPathIds(http::Context& ctx, std::string_view param,
                     const std::function<Status(const std::vector<int64_t>&)>& remove);

// DELETE …/cleanHistory?days=N — N must be a whole number of at least 1; `clean` gets the
// moment N days back; on success the operation log records "清理<logName>[保留N天内]".
void CleanHistoryByDays(http::Context& ctx, std::string_view logName,
                        const std::function<Status(const datetime::Datetime& cutoff)>& clean);

}  // namespace cv::controller::system
