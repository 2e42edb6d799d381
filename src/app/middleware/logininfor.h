#pragma once
// The login-log row of every login attempt.
#include "framework/http/handler.h"

namespace cv::middleware {

// For POST "/login": binds the body into a login request (failure: code 400 with the
// reader's message, the chain stops, no row); takes the time and the user name as typed;
// runs the login handler; then hands a login-log row to a background task: status "0"
// "登录成功" when the reply's code is 200, else status "1" and the reply's msg. The
// password is never part of the row.
http::HandlerFunc LogininforMiddleware();

}  // namespace cv::middleware
