#pragma once
// The labels of the six free contract fields. Their rows come with the database; the
// system only relabels a field and resets all, and keeps the column layouts in step.
//
// Invariant: after a relabel every fieldshow row of that field shows the new label; after
// a reset every fieldshow row of a free field shows its default label. Each is one
// transaction over both tables.
#include <cstdint>
#include <string>
#include <vector>

#include "app/model/baseset/custom_field_set.h"
#include "framework/result.h"

namespace cv::dal {
class Database;
}

namespace cv::service::baseset {

class CustomFieldService {
 public:
  explicit CustomFieldService(dal::Database& db) : DB(db) {}

  // Every label row, by id.
  Result<std::vector<model::baseset::CustomFieldSet>> GetAllList() const;
  // The row of that id; the zero record when none.
  Result<model::baseset::CustomFieldSet> GetFieldById(int64_t id) const;
  // In one transaction: new_name of that row (gone: "record not found") and, when the row
  // names its field, f_name of every layout row of that field, in every list's layout.
  Status UpdateNewName(int64_t id, const std::string& newName) const;
  // In one transaction: every label back to its default, and so every layout row of a
  // free field; the layout rows of other fields stay.
  Status ResetAll() const;

  dal::Database& DB;
};

// A service over the process-wide database.
CustomFieldService NewCustomFieldService();

}  // namespace cv::service::baseset
