#pragma once
// The statements of db/schema.sql and db/seed.sql, laid into the program by the build: what
// a database of this system holds, and its first rows as shipped.
#include <string_view>

#include "framework/result.h"

namespace cv::service::database {

// Creates every table and index of a database of this system, on an empty one.
std::string_view ShippedSchemaSql();
// Inserts the first rows, on the tables just made by ShippedSchemaSql.
std::string_view ShippedSeedSql();

}  // namespace cv::service::database

namespace cv::dal {
class Conn;
}

namespace cv::service::database {

// Runs every statement of `script` (one of the two above) on `c`; the first failure stops it.
Status RunShippedSql(dal::Conn& c, std::string_view script);

}  // namespace cv::service::database
