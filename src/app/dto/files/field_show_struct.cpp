/*
 * Ties each column-layout member to its table column and its JSON key in one table, so the same
 * record can be read from the database and exchanged with the page.
 */
#include "app/dto/files/field_show_struct.h"

namespace cv::dto::files {

const dal::Fields<FieldShowStruct>& FieldShowStruct::fields() {
  using R = FieldShowStruct;
  // Column and key differ in style, as in f_width and fWidth, so a renamed column changes only the
  // first text of its entry.
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey},
                                {"t_name", "tName", &R::TName},
                                {"field_name", "fieldName", &R::FieldName},
                                {"f_name", "fName", &R::FName},
                                {"is_show", "isShow", &R::IsShow},
                                {"f_width", "fWidth", &R::FWidth},
                                {"index_id", "indexId", &R::IndexId},
                                {"align", "align", &R::Align},
                                {"", "isModify", &R::IsModify},
                                {"", "oldName", &R::OldName},
                                {"", "newName", &R::NewName}};
  return f;
}

}  // namespace cv::dto::files
