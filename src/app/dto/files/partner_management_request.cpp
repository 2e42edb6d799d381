/*
 * Builds the binding tables for the partner list and for the partner update. The list table holds
 * query keys on top of the paging entries, while the update table also names the table columns and
 * marks id as the key. Each is built on its first call and then shared.
 */
#include "app/dto/files/partner_management_request.h"

namespace cv::dto::files {

const dal::Fields<PartnerManagementListRequest>& PartnerManagementListRequest::fields() {
  using R = PartnerManagementListRequest;
  // A lambda, because the paging entries have to be in place before the filters are appended to a
  // table that is constant afterwards.
  static const dal::Fields<R> f = [] {
    auto f = PageFields<R>();
    f.insert(f.end(), {{"", "dwbh", &R::Dwbh},
                       {"", "dwmc", &R::Dwmc},
                       {"", "pyjm", &R::Pyjm},
                       {"", "flmc", &R::Flmc},
                       {"", "lxr", &R::Lxr},
                       {"", "lxdh", &R::Lxdh},
                       {"", "mobile", &R::Mobile},
                       {"", "lxcz", &R::Lxcz},
                       {"", "lxdz", &R::Lxdz},
                       {"", "email", &R::Email},
                       {"", "yhzh", &R::Yhzh},
                       {"", "gsfr", &R::Gsfr},
                       {"", "shuihao", &R::Shuihao},
                       {"", "remarks", &R::Remarks},
                       {"", "seachModle", &R::SeachModle},
                       {"", "selections", &R::Selections},
                       {"", "isTemplate", &R::IsTemplate}});
    return f;
  }();
  return f;
}

const dal::Fields<UpdatePartnerManagementRequest>& UpdatePartnerManagementRequest::fields() {
  using R = UpdatePartnerManagementRequest;
  // The inherited partner fields are listed again because a table is typed by its record, and this
  // one must hold OldDwbh as well. A field added to the partner model therefore needs its own
  // entry here to be bound on update. dwbh is the number to store and oldDwbh the one loaded, so a
  // renumber sends two different values.
  static const dal::Fields<R> f{
      {"id", "id", &R::Id, dal::kKey}, {"dwbh", "dwbh", &R::Dwbh},          {"dwmc", "dwmc", &R::Dwmc},
      {"pyjm", "pyjm", &R::Pyjm},      {"flmc", "flmc", &R::Flmc},          {"lxr", "lxr", &R::Lxr},
      {"lxdh", "lxdh", &R::Lxdh},      {"mobile", "mobile", &R::Mobile},    {"lxcz", "lxcz", &R::Lxcz},
      {"lxdz", "lxdz", &R::Lxdz},      {"email", "email", &R::Email},       {"yhzh", "yhzh", &R::Yhzh},
      {"gsfr", "gsfr", &R::Gsfr},      {"shuihao", "shuihao", &R::Shuihao}, {"remarks", "remarks", &R::Remarks},
      {"", "oldDwbh", &R::OldDwbh}};
  return f;
}

}  // namespace cv::dto::files
