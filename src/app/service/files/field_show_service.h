#pragma once
// The column layouts of table fieldshow: the contract list, export and import show and
// read their columns by the rows of layout "contract".
#include <string>
#include <vector>

#include "app/dto/files/field_show_struct.h"
#include "framework/result.h"

namespace cv::dal {
class Database;
}

namespace cv::service::files {

class FieldShowService {
 public:
  explicit FieldShowService(dal::Database& db) : DB(db) {}

  // The rows of layout `tName` (of every layout when empty) by index_id. A failed read is
  // an error.
  Result<std::vector<dto::files::FieldShowStruct>> GetFieldShowList(const std::string& tName) const;

  dal::Database& DB;
};

// A service over the process-wide database.
FieldShowService NewFieldShowService();

}  // namespace cv::service::files
