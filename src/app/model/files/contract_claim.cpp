/*
 * Maps a claim record to its table; column and JSON key are the same lower-case word in each
 * entry.
 */
#include "app/model/files/contract_claim.h"

namespace cv::model::files {

const dal::Fields<ContractClaim>& ContractClaim::fields() {
  using R = ContractClaim;
  // The key flag sits on id alone; htbh is an ordinary column.
  static const dal::Fields<R> f{
      {"id", "id", &R::Id, dal::kKey}, {"htbh", "htbh", &R::Htbh}, {"spbh", "spbh", &R::Spbh},
      {"sprq", "sprq", &R::Sprq},      {"spyj", "spyj", &R::Spyj}, {"spfs", "spfs", &R::Spfs},
      {"spje", "spje", &R::Spje},      {"spyy", "spyy", &R::Spyy}, {"remarks", "remarks", &R::Remarks},
      {"lrr", "lrr", &R::Lrr},         {"lrrq", "lrrq", &R::Lrrq}, {"xgr", "xgr", &R::Xgr},
      {"xgrq", "xgrq", &R::Xgrq}};
  return f;
}

}  // namespace cv::model::files
