/*
 * Maps a project type to its columns and JSON keys, with id as the key; type_name becomes
 * typeName, while pyjm, pid and haschild keep their names.
 */
#include "app/model/baseset/project_type_set.h"

namespace cv::model::baseset {

const dal::Fields<ProjectTypeSet>& ProjectTypeSet::fields() {
  using R = ProjectTypeSet;
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey},
                                {"type_name", "typeName", &R::TypeName},
                                {"pyjm", "pyjm", &R::Pyjm},
                                {"pid", "pid", &R::Pid},
                                {"haschild", "haschild", &R::Haschild}};
  return f;
}

}  // namespace cv::model::baseset
