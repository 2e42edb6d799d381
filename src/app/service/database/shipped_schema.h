#pragma once
// The statements of db/schema.sql, laid into the program by the build: what a database of
// this system holds, for comparing a file with it.
#include <string_view>

namespace cv::service::database {

std::string_view ShippedSchemaSql();

}  // namespace cv::service::database
