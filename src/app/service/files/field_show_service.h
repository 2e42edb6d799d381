#pragma once
// The column layouts of table fieldshow: the contract list, export and import show and
// read their columns by the rows of layout "contract". Rows come with the database file;
// nothing here creates or deletes one.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/dto/files/field_show_struct.h"
#include "framework/result.h"

namespace cv::dal {
class Conn;
class Database;
}  // namespace cv::dal

namespace cv::service::files {

class FieldShowService {
 public:
  explicit FieldShowService(dal::Database& db) : DB(db) {}

  // The rows of layout `tName` (of every layout when empty) by index_id. A failed read is
  // an error.
  Result<std::vector<dto::files::FieldShowStruct>> GetFieldShowList(const std::string& tName) const;

  // The row of that id; a zero record (id 0) when there is none. A failed read is an error.
  Result<dto::files::FieldShowStruct> GetCustomFiledById(int64_t id) const;

  // In one transaction: the row's is_show, align, f_width and index_id as sent (absent
  // ones cleared), and with a non-empty newName its f_name and, when fieldName is given,
  // the f_name of every other row of that field in every layout. An unknown id is no error.
  Status UpdateCustomFiled(const dto::files::FieldShowStruct& row) const;

  // In one transaction sets the row's f_name back to its field_name; the read's error
  // when there is no such row. Other rows keep their names.
  Status RestoreCustomFieldById(int64_t id) const;

  // In one transaction moves a column one place: {"upType": "up", "currentColumn",
  // "previousColumn"} or {"upType": "down", "currentColumn", "nextColumn"}, each column
  // with "id" (a JSON number) and "tName" (a text). Errors: "缺少 upType 参数", "参数格式
  // 错误：缺少 currentColumn 或 previousColumn" (or nextColumn), "无效的 upType 值: %s",
  // "列数据格式错误：缺少 id 或 tName"; nothing stays changed after any of them.
  Status UpdateFieldIndex(const nlohmann::json& request) const;

  dal::Database& DB;
};

// Adds `delta` to index_id of the row of column["id"] (fraction cut off) in layout
// column["tName"], on the caller's transaction; "列数据格式错误：缺少 id 或 tName" unless
// "id" is a JSON number and "tName" a text. A missing row changes nothing and is no error.
Status updateFieldIndex(dal::Conn& tx, int64_t delta, const nlohmann::json& column);

// A service over the process-wide database.
FieldShowService NewFieldShowService();

}  // namespace cv::service::files
