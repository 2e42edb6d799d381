/*
 * Lists the routes for backups, restore and clearing, each tied to a method of one of three
 * controllers. The permission strings come from the kPerm constants in route_families.h, so a
 * changed string has to match the menu rows of the database as well.
 */
#include "app/controller/database/backup_controller.h"
#include "app/controller/database/clear_controller.h"
#include "app/controller/database/restore_controller.h"
#include "app/router/route_families.h"

namespace cv::router {

using controller::database::DatabaseBackupController;
using controller::database::DatabaseRestoreController;
using controller::database::DataClearController;

// The destructive ones are guarded although they touch no single record: each can wipe or
// replace the whole database.
std::vector<ApiRoute> DatabaseRoutes() {
  // Rows with an empty permission list are the backup queries and startBackup. Changing the
  // schedule, deleting backup files, restoring and clearing each name a constant. Both clear
  // routes share kPermDatabaseClear, so a role cannot be given clearing by date without also
  // getting the full clear.
  return {
      {"GET",
       "/database/backup/getLastBackupDateTime",
       {},
       {},
       Handler(&DatabaseBackupController::GetLastBackupDateTime)},
      {"GET", "/database/backup/getBackFiles", {}, {}, Handler(&DatabaseBackupController::GetBackupFiles)},
      {"GET",
       "/database/backup/getAutoBackupParameters",
       {},
       {},
       Handler(&DatabaseBackupController::GetAutoBackupParameters)},
      {"GET", "/database/backup/getBaseSet", {}, {}, Handler(&DatabaseBackupController::GetBaseSet)},
      {"POST", "/database/backup/startBackup", {}, {}, Handler(&DatabaseBackupController::StartBackup)},
      {"POST",
       "/database/backup/saveAutoBackupParameters",
       {kPermAutoBackup},
       {},
       Handler(&DatabaseBackupController::SaveAutoBackupParameters)},
      {"GET", "/database/backup/getBackupPathInfo", {}, {}, Handler(&DatabaseBackupController::GetBackupPathInfo)},
      {"POST",
       "/database/backup/deleteBackupFiles",
       {kPermDeleteBackups},
       {},
       Handler(&DatabaseBackupController::DeleteBackupFiles)},
      {"PUT",
       "/database/restore/databaseRestore",
       {kPermDatabaseRestore},
       {},
       Handler(&DatabaseRestoreController::DatabaseRestore)},
      {"POST", "/database/clear/clearData", {kPermDatabaseClear}, {}, Handler(&DataClearController::ClearData)},
      {"POST",
       "/database/clear/clearDataByDate",
       {kPermDatabaseClear},
       {},
       Handler(&DataClearController::ClearDataByDate)},
  };
}

}  // namespace cv::router
