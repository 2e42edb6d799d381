/*
 * Collects the sheet list and the date system from the workbook part in one streaming parse. The
 * handler writes straight into the WorkbookPart it refers to, and sheets keep document order
 * because they are appended as met.
 */
#include "common/excel/workbook_part.h"

#include "common/excel/part_parser.h"
#include "common/excel/xml_stream.h"

namespace cv::excel {
namespace {

// Both spellings of a true XML boolean count; everything else, an empty value included, is false.
bool IsTrue(std::string_view value) { return value == "1" || value == "true"; }

class WorkbookHandler : public XmlHandler {
 public:
  explicit WorkbookHandler(WorkbookPart& out) : out_(out) {}
  void Start(std::string_view name, const XmlAttributes& a) override {
    if (name == "workbookPr") {
      out_.date1904 = IsTrue(a.Get("date1904"));
    } else if (name == "sheet") {
      out_.sheets.push_back({std::string(a.Get("name")), std::string(a.Get("id"))});
    }
  }

 private:
  WorkbookPart& out_;
};

}  // namespace

Result<WorkbookPart> ReadWorkbookPart(const ZipArchive& archive, std::string_view path, ByteBudget& budget) {
  return ParsePartInto<WorkbookPart, WorkbookHandler>(archive, path, budget);
}

}  // namespace cv::excel
