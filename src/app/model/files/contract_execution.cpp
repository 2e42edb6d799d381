/*
 * Maps an execution record to its table, with one lower-case word serving as both column and JSON
 * key.
 */
#include "app/model/files/contract_execution.h"

namespace cv::model::files {

const dal::Fields<ContractExecution>& ContractExecution::fields() {
  using R = ContractExecution;
  // Entries pair a name with a member pointer, so renaming a member leaves the column and JSON key
  // unchanged.
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey}, {"htbh", "htbh", &R::Htbh},
                                {"zxrq", "zxrq", &R::Zxrq},      {"htzxqksm", "htzxqksm", &R::Htzxqksm},
                                {"zxjd", "zxjd", &R::Zxjd},      {"zrr", "zrr", &R::Zrr},
                                {"lrr", "lrr", &R::Lrr},         {"lrrq", "lrrq", &R::Lrrq},
                                {"xgr", "xgr", &R::Xgr},         {"xgrq", "xgrq", &R::Xgrq}};
  return f;
}

}  // namespace cv::model::files
