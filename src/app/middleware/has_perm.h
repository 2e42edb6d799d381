#pragma once
// The permission check of a guarded route.
#include <string>
#include <vector>

#include "app/middleware/own_request.h"
#include "framework/http/handler.h"

namespace cv::middleware {

// Whether a request for the empty import template skips the check.
enum class Templates { kChecked, kExempt };

// Middleware that lets user 1 through without a query, and any other logged-in user who
// holds at least one of `perms`; everyone else gets code 601 "权限不足" and the chain
// stops. With Templates::kExempt a request whose form field "isTemplate" is "true" (it
// asks for the empty import template) continues unchecked; so does a request that `own`,
// when given, finds to concern only the logged-in user's own data.
http::HandlerFunc HasPerm(std::vector<std::string> perms, Templates templates = Templates::kChecked,
                          OwnRequest own = nullptr);

}  // namespace cv::middleware
