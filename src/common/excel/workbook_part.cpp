#include "common/excel/workbook_part.h"

#include "common/excel/part_parser.h"
#include "common/excel/reader_messages.h"
#include "common/excel/xml_stream.h"
#include "common/excel/zip_archive.h"

namespace cv::excel {
namespace {

// Both spellings of a true XML boolean count; everything else, an empty value included, is false.
bool IsTrue(std::string_view value) { return value == "1" || value == "true"; }

class WorkbookHandler : public XmlHandler {
 public:
  WorkbookHandler(WorkbookPart& out, ByteBudget& structure) : out_(out), structure_(structure) {}
  void Start(std::string_view name, const XmlAttributes& a) override {
    if (name == "workbookPr") {
      out_.date1904 = IsTrue(a.Get("date1904"));
    } else if (name == "sheet") {
      SheetEntry sheet{std::string(a.Get("name")), std::string(a.Get("id"))};
      if (!structure_.Take(sizeof sheet + sheet.name.size() + sheet.relationship_id.size())) {
        return Refuse(TooMuchStructureMessage(structure_.cap()));
      }
      out_.sheets.push_back(std::move(sheet));
    }
  }

 private:
  WorkbookPart& out_;
  ByteBudget& structure_;
};

}  // namespace

Result<WorkbookPart> ReadWorkbookPart(const ZipArchive& archive, std::string_view path, ByteBudget& budget,
                                      ByteBudget& structure) {
  WorkbookPart part;
  WorkbookHandler handler(part, structure);
  if (Status status = ParsePart(archive, path, budget, handler); !status) return status;
  return part;
}

}  // namespace cv::excel
