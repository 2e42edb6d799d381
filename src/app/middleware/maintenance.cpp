#include "app/middleware/maintenance.h"

#include "app/middleware/refuse.h"
#include "framework/dal/database.h"

namespace cv::middleware {

http::HandlerFunc MaintenanceMiddleware() {
  return [](http::Context& ctx) {
    if (dal::IsMaintenance()) Refuse(ctx, 503, kMaintenanceMsg);
  };
}

}  // namespace cv::middleware
