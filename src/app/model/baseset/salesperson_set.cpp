/*
 * Maps a salesperson to its columns, with id as the key; all three names are the same in JSON.
 */
#include "app/model/baseset/salesperson_set.h"

namespace cv::model::baseset {

const dal::Fields<SalespersonSet>& SalespersonSet::fields() {
  using R = SalespersonSet;
  static const dal::Fields<R> f{
      {"id", "id", &R::Id, dal::kKey}, {"salesperson", "salesperson", &R::Salesperson}, {"pyjm", "pyjm", &R::Pyjm}};
  return f;
}

}  // namespace cv::model::baseset
