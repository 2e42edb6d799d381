/*
 * Maps one layout column setting to the fieldshow table.
 */
#include "app/model/files/fieldshow_set.h"

namespace cv::model::files {

const dal::Fields<FieldshowSet>& FieldshowSet::fields() {
  using R = FieldshowSet;
  // Column and JSON key differ here: f_width is stored, FWidth is sent. Changing the second string
  // alters the JSON without touching the table.
  static const dal::Fields<R> f{{"id", "Id", &R::Id, dal::kKey},
                                {"t_name", "TName", &R::TName},
                                {"field_name", "FieldName", &R::FieldName},
                                {"f_name", "FName", &R::FName},
                                {"is_show", "IsShow", &R::IsShow},
                                {"f_width", "FWidth", &R::FWidth},
                                {"index_id", "IndexId", &R::IndexId},
                                {"align", "Align", &R::Align}};
  return f;
}

}  // namespace cv::model::files
