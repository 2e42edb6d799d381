#pragma once
// The partner workbooks: one fixed table of the fourteen columns and their labels serves
// the export, the template and the import, so an exported workbook imports again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/dto/files/partner_management_request.h"
#include "framework/result.h"

namespace cv::service::files {

class PartnerManagementService;

// One column of the partner workbooks.
struct defaultPartnerFieldShow {
  std::string FieldName;  // the partner_management column
  std::string FName;      // the header label
  bool IsShow = true;
  int IndexId = 0;
};

// The column table by IndexId: every entry when `all`, else the shown ones.
std::vector<defaultPartnerFieldShow> getPartnerExportFields(bool all);

// The export width of a column: 30, 22 or the default 15.
double PartnerColumnWidth(const std::string& fieldName);

// The two sample partners of the import template.
std::vector<dto::files::SavePartnerManagement> PartnerTemplateRows();

// Imports the partners of an uploaded .xlsx: every row is checked first (the number given,
// not repeated in the file, not stored yet; the name given), then all valid rows are
// inserted in one transaction. Returns the count, or the refusal in the page's words (the
// row messages joined by "<br/>"); on any refusal nothing is stored.
Result<int64_t> ImportPartners(const PartnerManagementService& partners, std::string_view bytes);

}  // namespace cv::service::files
