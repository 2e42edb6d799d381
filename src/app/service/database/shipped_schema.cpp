/*
 * Lays both SQL scripts into the program's read-only data as raw bytes between labels, hands them
 * out as views and runs them in one SQLite call.
 */
#include "app/service/database/shipped_schema.h"

#include <sqlite3.h>

#include <string>

#include "framework/dal/database.h"

// CV_SHIPPED_SCHEMA and CV_SHIPPED_SEED are the paths of db/schema.sql and db/seed.sql,
// given by the build.
__asm__(
    ".section .rodata\n"
    "cv_shipped_schema:\n"
    ".incbin \"" CV_SHIPPED_SCHEMA
    "\"\n"
    "cv_shipped_schema_end:\n"
    ".byte 0\n"
    "cv_shipped_seed:\n"
    ".incbin \"" CV_SHIPPED_SEED
    "\"\n"
    "cv_shipped_seed_end:\n"
    ".byte 0\n"
    ".previous\n");
extern "C" const char cv_shipped_schema[], cv_shipped_schema_end[], cv_shipped_seed[], cv_shipped_seed_end[];

namespace cv::service::database {

std::string_view ShippedSchemaSql() {
  // The length is the distance between the labels, so the zero byte after the end label stays out
  // of the view.
  return {cv_shipped_schema, static_cast<size_t>(cv_shipped_schema_end - cv_shipped_schema)};
}

std::string_view ShippedSeedSql() {
  return {cv_shipped_seed, static_cast<size_t>(cv_shipped_seed_end - cv_shipped_seed)};
}

Status RunShippedSql(dal::Conn& c, std::string_view script) {
  // sqlite3_exec reads up to a terminating zero, which a string_view does not promise.
  const std::string text(script);
  char* error = nullptr;
  if (sqlite3_exec(c.raw(), text.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return Status::Ok();
  Status s = Status::Error(std::string("shipped schema: ") + (error ? error : ""));
  // SQLite allocated this text; it is freed after the status has copied it.
  sqlite3_free(error);
  return s;
}

}  // namespace cv::service::database
