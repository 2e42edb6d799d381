/*
 * Maps a contract status to its columns, with id as the key and names unchanged in JSON.
 */
#include "app/model/baseset/status_set.h"

namespace cv::model::baseset {

const dal::Fields<StatusSet>& StatusSet::fields() {
  using R = StatusSet;
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey}, {"status", "status", &R::Status}};
  return f;
}

}  // namespace cv::model::baseset
