#include "app/service/database/shipped_schema.h"

// CV_SHIPPED_SCHEMA is the path of db/schema.sql, given by the build.
__asm__(
    ".section .rodata\n"
    "cv_shipped_schema:\n"
    ".incbin \"" CV_SHIPPED_SCHEMA
    "\"\n"
    "cv_shipped_schema_end:\n"
    ".byte 0\n"
    ".previous\n");
extern "C" const char cv_shipped_schema[], cv_shipped_schema_end[];

namespace cv::service::database {

std::string_view ShippedSchemaSql() {
  return {cv_shipped_schema, static_cast<size_t>(cv_shipped_schema_end - cv_shipped_schema)};
}

}  // namespace cv::service::database
