#include "app/router/route_families.h"

namespace cv::router {

// Data maintenance. Its handlers come with the maintenance area; these rows go here then,
// the destructive ones guarded although they touch no single record, because each can
// wipe or replace the whole database:
//   PUT  "/database/restore/databaseRestore"          kPermDatabaseRestore
//   POST "/database/clear/clearData"                  kPermDatabaseClear
//   POST "/database/clear/clearDataByDate"            kPermDatabaseClear
//   POST "/database/backup/deleteBackupFiles"         kPermDeleteBackups
//   POST "/database/backup/saveAutoBackupParameters"  "database:databackup:autoset"
// The restore drains the background login-log writes (DrainLoginLogWrites) before it
// closes the database.
std::vector<ApiRoute> DatabaseRoutes() { return {}; }

}  // namespace cv::router
