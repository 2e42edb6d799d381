#pragma once
// What the workbook part says: its sheets in workbook order and its date system.
#include <string>
#include <string_view>
#include <vector>

#include "framework/result.h"

namespace cv::excel {

class ByteBudget;
class ZipArchive;

struct SheetEntry {
  std::string name;
  std::string relationship_id;  // r:id, found in the workbook's relationships
};

struct WorkbookPart {
  std::vector<SheetEntry> sheets;  // in the order the workbook lists them
  bool date1904 = false;           // serials count from 1904-01-01
};

// Reads the workbook part at path; errors when it is missing or malformed. What the sheet
// list keeps is taken from structure (TooMuchStructureMessage when it runs out).
Result<WorkbookPart> ReadWorkbookPart(const ZipArchive& archive, std::string_view path, ByteBudget& budget,
                                      ByteBudget& structure);

}  // namespace cv::excel
