#include "app/middleware/cors.h"

#include <string>

#include "framework/http/context.h"
#include "framework/http/origins.h"

namespace cv::middleware {

// Credentials are allowed, so the origin is named only for the system's own pages: any
// other site in the user's browser must not read replies of the loopback listener.
static bool IsOwnOrigin(const std::string& origin, int loopbackPort) {
  if (origin == cv::http::kShellOrigin) return true;
  for (auto& own : cv::http::LoopbackOrigins(loopbackPort))
    if (origin == own) return true;
  return false;
}

cv::http::HandlerFunc Cors(int loopbackPort) {
  return [loopbackPort](cv::http::Context& ctx) {
    std::string origin = ctx.GetHeader("Origin");
    // A page of another site may send simple form posts without a preflight (a login
    // would replace the user's token): such a request reaches no handler.
    if (!origin.empty() && !IsOwnOrigin(origin, loopbackPort)) {
      ctx.Data(403, "text/plain; charset=utf-8", kForeignOriginBody);
      ctx.Abort();
      return;
    }
    if (IsOwnOrigin(origin, loopbackPort)) ctx.Header("Access-Control-Allow-Origin", origin);
    else ctx.Header("Access-Control-Allow-Origin", "");
    ctx.Header("Access-Control-Allow-Methods", "POST, GET, OPTIONS, PUT, DELETE, UPDATE");
    ctx.Header("Access-Control-Allow-Headers", "Origin, X-Requested-With, Content-Type, Accept, Authorization");
    ctx.Header("Access-Control-Expose-Headers",
               "Content-Length, Access-Control-Allow-Origin, Access-Control-Allow-Headers, Cache-Control, "
               "Content-Language, Content-Type");
    ctx.Header("Access-Control-Allow-Credentials", "true");
    if (ctx.Method() == "OPTIONS") {
      ctx.AbortWithStatus(204);
      return;
    }
    ctx.Next();
  };
}

}  // namespace cv::middleware
