#pragma once
// Clearing: chosen kinds of data, or the records and contracts of a date range, removed in
// one transaction. User 1, role 1 and the tree roots stay; settings, menus, column layouts
// and custom-field labels are never touched.
#include "app/dto/database/clear_requests.h"
#include "framework/result.h"

namespace cv::dal {
class Database;
}

namespace cv::service::database {

class DataClearService {
 public:
  explicit DataClearService(dal::Database& db) : DB(db) {}

  // Clears what the flags choose, in one transaction; IsContract also clears the five
  // record tables and the attachments. Files (attachments, avatars) go only once the
  // transaction has committed. The first failing statement undoes everything and comes
  // back as its message ("清除合同状态数据失败: %w", ...).
  Status ClearData(const dto::database::ClearRequest& request) const;

  // Removes the chosen records and contracts dated from startDate through endDate (the
  // first 10 characters of the stored date compared), in one transaction; the attachment
  // files of removed contracts go after the commit. "请选择完整的时间范围" when a date is
  // empty.
  Status ClearDataByDate(const dto::database::ClearByDateRequest& request) const;

  dal::Database& DB;
};

// A service over the process-wide database.
DataClearService NewDataClearService();

// Removes the file a stored path names ("/upFiles/Contract/x.pdf") when it lies inside the
// upload folder; anything else, a missing file or a failed removal is passed over.
void deleteFile(const std::string& storedPath);

}  // namespace cv::service::database
