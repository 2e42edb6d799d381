#pragma once
// Tests of whether a request concerns only the logged-in user's own data; a guarded route
// that names one lets such a request through without its permission strings.
#include "framework/http/handler.h"

namespace cv::middleware {

// A test of the request; false when nobody is logged in.
using OwnRequest = bool (*)(const http::Context& ctx);

// The path parameter "userId" is the logged-in user's id.
bool OwnUserInPath(const http::Context& ctx);

// The JSON body's "userId" is the logged-in user's id.
bool OwnUserInBody(const http::Context& ctx);

// The query "filename" names the logged-in user's stored avatar (with or without the
// leading "/", backslashes read as slashes).
bool OwnAvatarFile(const http::Context& ctx);

}  // namespace cv::middleware
