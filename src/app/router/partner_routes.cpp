/*
 * Lists the partner routes, from listing and numbering to the workbook export and import, all
 * answered by one controller. The list itself needs a permission string, while search, detail and
 * the two helper reads carry none.
 */
#include "app/controller/files/partner_management_controller.h"
#include "app/router/route_families.h"

namespace cv::router {

using controller::files::PartnerManagementController;
using middleware::Templates;

std::vector<ApiRoute> PartnerRoutes() {
  using P = PartnerManagementController;
  // The trailing slash belongs to the stem, so the parts appended below start without one: partner
  // + ":infoId" gives "/files/partnerManagement/:infoId".
  const std::string partner = "/files/partnerManagement/";
  return {
      {"GET", partner + "list", {"files:partnerManagement:list"}, {}, Handler(&P::List)},
      {"GET", partner + "search", {}, {}, Handler(&P::Search)},
      {"POST", partner + "addPartner", {"files:partnerManagement:add"}, {}, Handler(&P::Create)},
      {"GET", partner + "getDwbhAutoSet", {}, {}, Handler(&P::GetDwbhAutoSet)},
      {"GET", partner + "getWldwIdIsAdd", {}, {}, Handler(&P::GetWldwIdIsAdd)},
      {"GET", partner + ":infoId", {}, {}, Handler(&P::Detail)},
      {"PUT", partner + "updatePartner", {"files:partnerManagement:edit"}, {}, Handler(&P::Update)},
      {"DELETE", partner + ":infoIds", {"files:partnerManagement:delete"}, {}, Handler(&P::Remove)},
      {"POST", partner + "export", {"files:partnerManagement:export"}, Templates::kExempt, Handler(&P::Export)},
      {"POST", partner + "importData", {"files:partnerManagement:import"}, {}, Handler(&P::ImportData)},
  };
}

}  // namespace cv::router
