/*
 * Maps a currency type to its columns and JSON keys, with id flagged as the key.
 */
#include "app/model/baseset/currencytype_set.h"

namespace cv::model::baseset {

const dal::Fields<CurrencytypeSet>& CurrencytypeSet::fields() {
  using R = CurrencytypeSet;
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey}, {"currencytype", "currencytype", &R::Currencytype}};
  return f;
}

}  // namespace cv::model::baseset
