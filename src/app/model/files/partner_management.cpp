/*
 * Maps a partner record to its table, using the same word for column and JSON key throughout.
 */
#include "app/model/files/partner_management.h"

namespace cv::model::files {

const dal::Fields<PartnerManagement>& PartnerManagement::fields() {
  using R = PartnerManagement;
  // One table serves all callers: it is const and created once, on the first call, so handing out
  // a reference costs no copy.
  static const dal::Fields<R> f{
      {"id", "id", &R::Id, dal::kKey}, {"dwbh", "dwbh", &R::Dwbh},          {"dwmc", "dwmc", &R::Dwmc},
      {"pyjm", "pyjm", &R::Pyjm},      {"flmc", "flmc", &R::Flmc},          {"lxr", "lxr", &R::Lxr},
      {"lxdh", "lxdh", &R::Lxdh},      {"mobile", "mobile", &R::Mobile},    {"lxcz", "lxcz", &R::Lxcz},
      {"lxdz", "lxdz", &R::Lxdz},      {"email", "email", &R::Email},       {"yhzh", "yhzh", &R::Yhzh},
      {"gsfr", "gsfr", &R::Gsfr},      {"shuihao", "shuihao", &R::Shuihao}, {"remarks", "remarks", &R::Remarks}};
  return f;
}

}  // namespace cv::model::files
