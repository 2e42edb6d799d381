/*
 * Maps a liable department to its columns and JSON keys, with id as the key. It has the same pid
 * and haschild columns as the contract category tree.
 */
#include "app/model/baseset/liable_department_set.h"

namespace cv::model::baseset {

const dal::Fields<LiableDepartmentSet>& LiableDepartmentSet::fields() {
  using R = LiableDepartmentSet;
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey},
                                {"depart_name", "departName", &R::DepartName},
                                {"pyjm", "pyjm", &R::Pyjm},
                                {"pid", "pid", &R::Pid},
                                {"haschild", "haschild", &R::Haschild}};
  return f;
}

}  // namespace cv::model::baseset
