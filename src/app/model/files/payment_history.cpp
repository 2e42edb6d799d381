/*
 * Maps a payment record to its table, with column and JSON key spelled alike.
 */
#include "app/model/files/payment_history.h"

namespace cv::model::files {

const dal::Fields<PaymentHistory>& PaymentHistory::fields() {
  using R = PaymentHistory;
  // Both amounts, fpje and sjje, bind to Decimal members, while the amounts of breaches and claims
  // are doubles; the member pointer carries that type.
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey}, {"htbh", "htbh", &R::Htbh},
                                {"sfbh", "sfbh", &R::Sfbh},      {"jsfs", "jsfs", &R::Jsfs},
                                {"fpje", "fpje", &R::Fpje},      {"sjje", "sjje", &R::Sjje},
                                {"sfrq", "sfrq", &R::Sfrq},      {"remarks", "remarks", &R::Remarks},
                                {"lrr", "lrr", &R::Lrr},         {"lrrq", "lrrq", &R::Lrrq},
                                {"xgr", "xgr", &R::Xgr},         {"xgrq", "xgrq", &R::Xgrq}};
  return f;
}

}  // namespace cv::model::files
