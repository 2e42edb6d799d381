#pragma once
// The business routes of the "/api" group, one family per area, each in its own file.
#include <vector>

#include "app/router/api_route.h"

namespace cv::router {

// Every business route in registration order: "/baseset", "/files", "/chart", "/common",
// "/database", "/system".
std::vector<ApiRoute> BusinessRoutes();

// "/baseset": the reference trees, name lists, people lists and custom-field labels.
std::vector<ApiRoute> BasesetRoutes();

// "/files/contract" (list, numbering, writes, attachments) and "/files/custom" (column layouts).
std::vector<ApiRoute> ContractRoutes();

// "/files/partnerManagement".
std::vector<ApiRoute> PartnerRoutes();

// "/files/contract" statistics, dashboard, chart data and workbooks.
std::vector<ApiRoute> ContractSummaryRoutes();

// The five kinds of contract record under "/files".
std::vector<ApiRoute> ContractRecordRoutes();

// "/chart": the nine reports.
std::vector<ApiRoute> ChartRoutes();

// "/system": users, roles, menus, the login log, the operation log and the settings.
std::vector<ApiRoute> SystemRoutes();

// "/common": the file endpoints, the permission query, IP location and the help document,
// behind the login check and unguarded.
std::vector<ApiRoute> CommonRoutes();

// "/database": backups, the schedule, restore and clearing.
std::vector<ApiRoute> DatabaseRoutes();

// Guards of the destructive maintenance routes: the strings on the data-maintenance menu
// rows of the shipped database. User 1 passes as everywhere.
inline constexpr const char* kPermDatabaseRestore = "database:datarestore:restore";
inline constexpr const char* kPermDatabaseClear = "database:dataclear:clear";
inline constexpr const char* kPermDeleteBackups = "database:databackup:delete";
inline constexpr const char* kPermAutoBackup = "database:databackup:autoset";

}  // namespace cv::router
