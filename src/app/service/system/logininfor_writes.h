#pragma once
// Login-log rows are written on background tasks so that a login reply never waits for
// the insert. Whoever closes or replaces the database drains them first.
#include <string>

#include "framework/datetime/datetime.h"

namespace cv::service::system {

// Starts a task that inserts one login-log row, its texts cut to their columns' caps, and
// returns at once. A failed insert is dropped without a trace.
void CreateSysLogininfor(std::string userName, std::string status, std::string msg, datetime::Datetime loginTime);

// Returns once every row handed to CreateSysLogininfor so far has been inserted (or has
// failed). Call before closing or replacing the database.
void DrainLoginLogWrites();

}  // namespace cv::service::system
