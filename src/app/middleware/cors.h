#pragma once
// The CORS headers of every reply, and the answer to preflight requests.
#include <string_view>

#include "framework/http/handler.h"
#include "framework/http/origins.h"

namespace cv::middleware {

inline constexpr std::string_view kForeignOriginBody = "403 forbidden: unexpected Origin";

// Middleware that first refuses, with 403 and kForeignOriginBody, a request whose Origin
// header names any origin but the system's own: the desktop shell's or that of the
// loopback listener on `loopbackPort`. Otherwise it sets, in this order and each replacing
// any earlier value, "Access-Control-Allow-Origin" (the request's own origin; a request
// without Origin gets no allow header),
// "Access-Control-Allow-Methods", "Access-Control-Allow-Headers",
// "Access-Control-Expose-Headers" and "Access-Control-Allow-Credentials". An OPTIONS
// request is then answered 204 with an empty body and the chain stops; any other request
// continues.
cv::http::HandlerFunc Cors(int loopbackPort = cv::http::kLoopbackPort);

}  // namespace cv::middleware
