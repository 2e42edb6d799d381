#pragma once
// The requests of the partner register: the list filters and the record of create and
// update. Texts are used as sent, never trimmed.
#include <string>

#include "app/dto/page_request.h"
#include "app/model/files/partner_management.h"
#include "framework/dal/record.h"

namespace cv::dto::files {

struct PartnerManagementListRequest : PageRequest {
  std::string Dwbh, Dwmc, Pyjm, Flmc, Lxr, Lxdh, Mobile, Lxcz, Lxdz, Email, Yhzh, Gsfr, Shuihao, Remarks;
  std::string SeachModle;  // "1": the filters match by containment; anything else: exactly
  std::string Selections;  // "" the page, "all" every match, or partner ids joined by ","
  bool IsTemplate = false;

  static const dal::Fields<PartnerManagementListRequest>& fields();
};

// The body of create (and each row of the import): the partner's fields; its id is ignored.
using SavePartnerManagement = model::files::PartnerManagement;

// The body of update: the partner and the number it had when the page loaded it.
struct UpdatePartnerManagementRequest : model::files::PartnerManagement {
  std::string OldDwbh;

  static const dal::Fields<UpdatePartnerManagementRequest>& fields();
};

}  // namespace cv::dto::files
