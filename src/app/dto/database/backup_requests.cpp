/*
 * Maps the keys of the schedule form and of the restore body onto their records, each through one
 * table built on the first call and returned by reference afterwards.
 */
#include "app/dto/database/backup_requests.h"

namespace cv::dto::database {

const dal::Fields<AutoBackupRequest>& AutoBackupRequest::fields() {
  using R = AutoBackupRequest;
  // The times and the weekday land in text members, so this table fixes no format for them.
  static const dal::Fields<R> f{{"", "isBackupEveryday", &R::IsBackupEveryday},
                                {"", "isBackupEveryWeek", &R::IsBackupEveryWeek},
                                {"", "value1", &R::Value1},
                                {"", "weekSelect", &R::WeekSelect},
                                {"", "value2", &R::Value2}};
  return f;
}

const dal::Fields<RestoreRequest>& RestoreRequest::fields() {
  using R = RestoreRequest;
  static const dal::Fields<R> f{{"", "filename", &R::Filename}};
  return f;
}

}  // namespace cv::dto::database
