/*
 * Maps a contract amendment to its columns, with JSON keys equal to the column names, as in the
 * contract record.
 */
#include "app/model/files/contract_amendment.h"

namespace cv::model::files {

const dal::Fields<ContractAmendment>& ContractAmendment::fields() {
  using R = ContractAmendment;
  // The key is the amendment's own id; htbh holds the contract's number and is not flagged as a
  // key here.
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey},
                                {"htbh", "htbh", &R::Htbh},
                                {"bgbh", "bgbh", &R::Bgbh},
                                {"sqrq", "sqrq", &R::Sqrq},
                                {"sqr", "sqr", &R::Sqr},
                                {"bgxm", "bgxm", &R::Bgxm},
                                {"bgq", "bgq", &R::Bgq},
                                {"bgh", "bgh", &R::Bgh},
                                {"bgsm", "bgsm", &R::Bgsm},
                                {"bgrq", "bgrq", &R::Bgrq},
                                {"pzr", "pzr", &R::Pzr},
                                {"pzrq", "pzrq", &R::Pzrq},
                                {"remarks", "remarks", &R::Remarks},
                                {"lrr", "lrr", &R::Lrr},
                                {"lrrq", "lrrq", &R::Lrrq},
                                {"xgr", "xgr", &R::Xgr},
                                {"xgrq", "xgrq", &R::Xgrq}};
  // The static lives until the program ends, so the reference stays valid and callers share one
  // table.
  return f;
}

}  // namespace cv::model::files
