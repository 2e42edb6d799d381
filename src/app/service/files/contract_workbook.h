#pragma once
// The contract workbooks. Their columns are the user's own layout "contract": the export
// writes the display names as titles, and the import finds its columns by them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/dto/files/contract_list_request.h"
#include "app/dto/files/field_show_struct.h"
#include "app/model/files/contract.h"
#include "common/utils/export_options.h"
#include "framework/result.h"

namespace cv::dal {
class Database;
}

namespace cv::service::files {

class ContractService;

// The layout columns an export writes, by IndexId: for the template every column but
// htxgrq and xgr, shown or not; otherwise the shown ones.
std::vector<dto::files::FieldShowStruct> ContractExportColumns(std::vector<dto::files::FieldShowStruct> layout,
                                                               bool isTemplate);

// The export width of a field: 20, 25, 30 or 40 for the long ones, else 15.
double ContractColumnWidth(const std::string& fieldName);

// The fields the import requires, whose template titles are red.
const std::vector<std::string>& RequiredContractFields();

// The two sample contracts of the import template.
std::vector<model::files::Contract> createContractTemplateData();

struct ContractImportResult {
  int64_t Inserted = 0;
  std::vector<std::string> Messages;  // one per refused row, in row order
};

// Rows of the sheet written per transaction: other requests wait at most one batch, and the
// commit is paid once per batch.
inline constexpr size_t kContractImportBatch = 2000;
// A batch ends sooner when its rows' texts reach this many bytes, so that rows of long
// texts do not make a batch hold much.
inline constexpr uint64_t kContractImportBatchBytes = 32ull << 20;

// Imports the contracts of an uploaded .xlsx whose titles are display names of `layout`.
// Each row is checked, then the rows that pass are written batch by batch, one transaction
// each (the number checked again inside it), so rows that pass stay whatever later rows
// do, and other requests run between the batches. A row whose write fails is reported and
// undone alone; a transaction that does not commit keeps none of its rows, each reported
// failed with the reason. An error is a refusal of the whole file, in the page's words,
// before any row is written; but a sheet that fails to read part-way, or whose row
// messages pass KeptTexts' cap, stops there, keeps the batches written before and adds
// "<br/>此前 N 条数据已导入" to the refusal.
Result<ContractImportResult> ImportContracts(dal::Database& db, const std::vector<dto::files::FieldShowStruct>& layout,
                                             std::string_view bytes);

// The reply text of an import: "导入成功，共 N 条数据" without refused rows; else the
// numbered row messages, and how many rows were added when some were.
std::string ContractImportMessage(const ContractImportResult& result);

}  // namespace cv::service::files
