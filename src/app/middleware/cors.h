#pragma once
// The CORS headers of every reply, and the answer to preflight requests.
#include "framework/http/handler.h"

namespace cv::middleware {

// Middleware that sets, in this order and each replacing any earlier value,
// "Access-Control-Allow-Origin" (only when the request's Origin is one of the system's own:
// the desktop shell's or the loopback listener's; other origins get no allow header),
// "Access-Control-Allow-Methods", "Access-Control-Allow-Headers",
// "Access-Control-Expose-Headers" and "Access-Control-Allow-Credentials". An OPTIONS
// request is then answered 204 with an empty body and the chain stops; any other request
// continues.
cv::http::HandlerFunc Cors();

}  // namespace cv::middleware
