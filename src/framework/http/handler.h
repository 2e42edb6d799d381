#pragma once
// The shape of every handler and middleware: a function over one request's context.
#include <functional>
#include <vector>

namespace cv::http {

class Context;

using HandlerFunc = std::function<void(Context&)>;
using HandlersChain = std::vector<HandlerFunc>;

}  // namespace cv::http
