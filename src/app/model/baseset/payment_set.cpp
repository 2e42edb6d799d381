/*
 * Maps a settlement method to its columns, with id as the key and names unchanged in JSON.
 */
#include "app/model/baseset/payment_set.h"

namespace cv::model::baseset {

const dal::Fields<PaymentSet>& PaymentSet::fields() {
  using R = PaymentSet;
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey}, {"payment", "payment", &R::Payment}};
  return f;
}

}  // namespace cv::model::baseset
