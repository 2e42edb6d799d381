#pragma once
// Turns every request away while a restore replaces the database file.
#include "framework/http/handler.h"

namespace cv::middleware {

inline constexpr const char* kMaintenanceMsg = "数据库正在维护中（正在恢复数据），请稍候再试";

// While the maintenance flag is set: {"code": 503, "msg": kMaintenanceMsg} and the chain
// stops; otherwise the request continues and is counted in flight until its chain is done.
http::HandlerFunc MaintenanceMiddleware();

}  // namespace cv::middleware
