/*
 * Maps a contract field label to its columns, with id as the key; JSON uses the camelCase form, so
 * old_name becomes oldName.
 */
#include "app/model/baseset/custom_field_set.h"

namespace cv::model::baseset {

const dal::Fields<CustomFieldSet>& CustomFieldSet::fields() {
  using R = CustomFieldSet;
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey},
                                {"field_name", "fieldName", &R::FieldName},
                                {"old_name", "oldName", &R::OldName},
                                {"new_name", "newName", &R::NewName}};
  return f;
}

}  // namespace cv::model::baseset
