#include "app/middleware/maintenance.h"

#include "app/middleware/refuse.h"
#include "framework/dal/database.h"
#include "framework/http/context.h"

namespace cv::middleware {

http::HandlerFunc MaintenanceMiddleware() {
  return [](http::Context& ctx) {
    auto inFlight = dal::EnterRequest();
    if (!inFlight) return Refuse(ctx, 503, kMaintenanceMsg);
    // Counted until the rest of the chain is done: a restore waits for it before the swap.
    ctx.Next();
  };
}

}  // namespace cv::middleware
