/*
 * Ties the members of a breach record to their columns and JSON keys, which are spelled alike in
 * each entry.
 */
#include "app/model/files/contract_breach.h"

namespace cv::model::files {

const dal::Fields<ContractBreach>& ContractBreach::fields() {
  using R = ContractBreach;
  // Built on the first call and then shared, so the returned reference stays valid until the
  // program ends.
  static const dal::Fields<R> f{
      {"id", "id", &R::Id, dal::kKey},  {"htbh", "htbh", &R::Htbh},       {"wybh", "wybh", &R::Wybh},
      {"dfdsr", "dfdsr", &R::Dfdsr},    {"htjd", "htjd", &R::Htjd},       {"wyje", "wyje", &R::Wyje},
      {"wyyy", "wyyy", &R::Wyyy},       {"clcx", "clcx", &R::Clcx},       {"cljg", "cljg", &R::Cljg},
      {"wyksrq", "wyksrq", &R::Wyksrq}, {"wyjsrq", "wyjsrq", &R::Wyjsrq}, {"remarks", "remarks", &R::Remarks},
      {"lrr", "lrr", &R::Lrr},          {"lrrq", "lrrq", &R::Lrrq},       {"xgr", "xgr", &R::Xgr},
      {"xgrq", "xgrq", &R::Xgrq}};
  return f;
}

}  // namespace cv::model::files
