/*
 * Maps a partner category to its columns and JSON keys, with id as the key. Only partner_name
 * changes its spelling in JSON, to partnerName; the other names are the same.
 */
#include "app/model/baseset/partner_category_set.h"

namespace cv::model::baseset {

const dal::Fields<PartnerCategorySet>& PartnerCategorySet::fields() {
  using R = PartnerCategorySet;
  static const dal::Fields<R> f{{"id", "id", &R::Id, dal::kKey},
                                {"partner_name", "partnerName", &R::PartnerName},
                                {"pyjm", "pyjm", &R::Pyjm},
                                {"pid", "pid", &R::Pid},
                                {"haschild", "haschild", &R::Haschild}};
  return f;
}

}  // namespace cv::model::baseset
