/*
 * Reads the styles part as a stream of XML events and answers which format code a cell style uses.
 * StylesHandler fills the two private tables of CellStyles during Read; FormatCode then goes from
 * style index to format id, and from the id to a code.
 */
#include "common/excel/cell_styles.h"

#include <charconv>

#include "common/excel/builtin_formats.h"
#include "common/excel/part_parser.h"
#include "common/excel/xml_stream.h"

namespace cv::excel {
namespace {

std::uint32_t ReadId(std::string_view text) {
  std::uint32_t id = 0;
  // from_chars leaves id alone when it fails, so text without leading digits or with too large a
  // number gives 0.
  std::from_chars(text.data(), text.data() + text.size(), id);
  return id;
}

}  // namespace

class StylesHandler : public XmlHandler {
 public:
  explicit StylesHandler(CellStyles& out) : out_(out) {}
  void Start(std::string_view name, const XmlAttributes& a) override {
    if (name == "numFmt") {
      out_.custom_[ReadId(a.Get("numFmtId"))] = std::string(a.Get("formatCode"));
    } else if (name == "cellXfs") {
      // xf elements also occur under cellStyleXfs; counting those would shift the positions in
      // format_ids_, which are the style indexes cells refer to.
      in_cell_xfs_ = true;
    } else if (name == "xf" && in_cell_xfs_) {
      out_.format_ids_.push_back(ReadId(a.Get("numFmtId")));
    }
  }
  void End(std::string_view name) override {
    if (name == "cellXfs") in_cell_xfs_ = false;
  }

 private:
  CellStyles& out_;
  bool in_cell_xfs_ = false;
};

Result<CellStyles> CellStyles::Read(const ZipArchive& archive, std::string_view path, ByteBudget& budget) {
  return ParsePartInto<CellStyles, StylesHandler>(archive, path, budget);
}

std::string_view CellStyles::FormatCode(std::size_t style_index) const {
  if (style_index >= format_ids_.size()) return "General";
  std::uint32_t id = format_ids_[style_index];
  if (auto it = custom_.find(id); it != custom_.end()) return it->second;
  std::string_view builtin = BuiltinFormatCode(id);
  return builtin.empty() ? "General" : builtin;
}

}  // namespace cv::excel
