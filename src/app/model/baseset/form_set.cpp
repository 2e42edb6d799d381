/*
 * Maps a contract form to its columns; both keep their names in JSON.
 */
#include "app/model/baseset/form_set.h"

namespace cv::model::baseset {

const dal::Fields<FormSet>& FormSet::fields() {
  using R = FormSet;
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey}, {"form", "form", &R::Form}};
  return f;
}

}  // namespace cv::model::baseset
