/*
 * Maps a contract category node to its columns and JSON keys. The id is flagged as the key, and
 * pid holds the id of the parent row.
 */
#include "app/model/baseset/contract_category_set.h"

namespace cv::model::baseset {

const dal::Fields<ContractCategorySet>& ContractCategorySet::fields() {
  using R = ContractCategorySet;
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey},
                                {"category_name", "categoryName", &R::CategoryName},
                                {"pyjm", "pyjm", &R::Pyjm},
                                {"pid", "pid", &R::Pid},
                                {"haschild", "haschild", &R::Haschild}};
  return f;
}

}  // namespace cv::model::baseset
