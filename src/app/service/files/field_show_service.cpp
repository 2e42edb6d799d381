/*
 * Reads the rows of one column layout, or of every layout when the name is empty, by building the
 * query first and then running it on a database connection.
 */
#include "app/service/files/field_show_service.h"

#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::files {

using dto::files::FieldShowStruct;

FieldShowService NewFieldShowService() { return FieldShowService(dal::AppDB()); }

Result<std::vector<FieldShowStruct>> FieldShowService::GetFieldShowList(const std::string& tName) const {
  dal::Query<FieldShowStruct> query;
  if (!tName.empty()) query.Where("t_name = ?", {tName});
  query.Order("index_id");
  return DB.Run([&](dal::Conn& c) { return query.Find(c); });
}

}  // namespace cv::service::files
