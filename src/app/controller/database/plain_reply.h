#pragma once
// The backup routes' own reply beside the envelope: exactly "code", "data" and "msg".
#include <string>

#include <nlohmann/json.hpp>

namespace cv::http {
class Context;
}

namespace cv::controller::database {

// HTTP status 200 and {"code": code, "data": data, "msg": msg}.
void ReplyPlain(http::Context& ctx, int code, nlohmann::json data, std::string msg);

// Code 500 with `msg` in the envelope.
void Fail(http::Context& ctx, std::string msg);

}  // namespace cv::controller::database
