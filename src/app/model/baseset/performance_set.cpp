/*
 * Maps a performance mode to its columns, with id as the key and names unchanged in JSON.
 */
#include "app/model/baseset/performance_set.h"

namespace cv::model::baseset {

const dal::Fields<PerformanceSet>& PerformanceSet::fields() {
  using R = PerformanceSet;
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey}, {"performance", "performance", &R::Performance}};
  return f;
}

}  // namespace cv::model::baseset
