#pragma once
// The login-log row of every logout.
#include "framework/http/handler.h"

namespace cv::middleware {

// For POST "/logout" behind the login check: takes the user name before the handler
// clears the login, runs it, and when the reply's code is 200 hands a row (status "0",
// "退出成功", the time after the handler) to a background task; otherwise writes nothing.
http::HandlerFunc LogoutinforMiddleware();

}  // namespace cv::middleware
