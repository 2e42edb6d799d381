#pragma once
// The settings row: read with built-in values while it is missing, saved by the settings
// page, and its home background picture.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/dto/system/setting_save_request.h"
#include "framework/result.h"

namespace cv::dal {
class Database;
}

namespace cv::service::system {

class SystemSettingService {
 public:
  explicit SystemSettingService(dal::Database& db) : DB(db) {}

  // The first settings row by id under its JSON keys (the built-in values, id 1, when
  // there is none; nothing is written), with "logininforCount" and "operlogCount" (0 when
  // a count fails). A read error is returned.
  Result<nlohmann::json> GetInfo() const;

  // Writes the seventeen values into the first row, or inserts a row of them when there is
  // none; the backup columns are never touched.
  Status Save(const dto::system::SaveRequest& request) const;

  // Empties the first row's background address and deletes its picture when that lies in
  // the background folder. No row is an error ("设置记录不存在").
  Status ClearBackgroundImage() const;

  dal::Database& DB;
};

// A service over the process-wide database.
SystemSettingService NewSystemSettingService();

// Deletes the picture of a stored background address when the file lies inside the
// background folder of the upload directory; anything else, silently nothing.
void deleteBgFile(const std::string& address);

}  // namespace cv::service::system
