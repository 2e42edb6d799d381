#pragma once
// How middleware turns a request away: HTTP status 200, the outcome in "code".
#include <string>

namespace cv::http {
class Context;
}

namespace cv::middleware {

// Answers {"code": code, "msg": msg} and stops the chain.
void Refuse(http::Context& ctx, int code, std::string msg);

}  // namespace cv::middleware
