/*
 * Maps the master contract record to its columns and JSON keys. The keys repeat the column names
 * unchanged, so money_type, start_date and htjf_fzr keep their underscores in JSON while the
 * members are MoneyType, StartDate and HtjfFzr. The table is built on the first call of fields(),
 * and later calls return the same one.
 */
#include "app/model/files/contract.h"

namespace cv::model::files {

const dal::Fields<Contract>& Contract::fields() {
  using R = Contract;
  // Only id is flagged as the key. The number htbh, by which sub-records find the contract, is an
  // ordinary column here, so nothing in this table carries a changed number over to them. Members
  // differ in type: htje is a Decimal, htsfgd a bool and start_date a Date. The labels of zdy1 to
  // zdy6 are kept in custom_field_set.
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey},
                                {"htbh", "htbh", &R::Htbh},
                                {"htmc", "htmc", &R::Htmc},
                                {"htfl", "htfl", &R::Htfl},
                                {"sfklx", "sfklx", &R::Sfklx},
                                {"htje", "htje", &R::Htje},
                                {"money_type", "money_type", &R::MoneyType},
                                {"jsfs", "jsfs", &R::Jsfs},
                                {"htqdrq", "htqdrq", &R::Htqdrq},
                                {"htzt", "htzt", &R::Htzt},
                                {"ssxm", "ssxm", &R::Ssxm},
                                {"htxs", "htxs", &R::Htxs},
                                {"htzxfs", "htzxfs", &R::Htzxfs},
                                {"zrbm", "zrbm", &R::Zrbm},
                                {"zrr", "zrr", &R::Zrr},
                                {"htbd", "htbd", &R::Htbd},
                                {"start_date", "start_date", &R::StartDate},
                                {"end_date", "end_date", &R::EndDate},
                                {"htjf", "htjf", &R::Htjf},
                                {"htjf_fzr", "htjf_fzr", &R::HtjfFzr},
                                {"htyf", "htyf", &R::Htyf},
                                {"htyf_fzr", "htyf_fzr", &R::HtyfFzr},
                                {"htzynr", "htzynr", &R::Htzynr},
                                {"htycqk", "htycqk", &R::Htycqk},
                                {"swhtwz", "swhtwz", &R::Swhtwz},
                                {"htsfgd", "htsfgd", &R::Htsfgd},
                                {"ywy", "ywy", &R::Ywy},
                                {"htlrrq", "htlrrq", &R::Htlrrq},
                                {"lrr", "lrr", &R::Lrr},
                                {"xgr", "xgr", &R::Xgr},
                                {"htxgrq", "htxgrq", &R::Htxgrq},
                                {"remarks", "remarks", &R::Remarks},
                                {"zdy1", "zdy1", &R::Zdy1},
                                {"zdy2", "zdy2", &R::Zdy2},
                                {"zdy3", "zdy3", &R::Zdy3},
                                {"zdy4", "zdy4", &R::Zdy4},
                                {"zdy5", "zdy5", &R::Zdy5},
                                {"zdy6", "zdy6", &R::Zdy6}};
  return f;
}

}  // namespace cv::model::files
