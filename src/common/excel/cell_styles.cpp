/*
 * Loads a workbook's cell styles by streaming the styles part through an XML handler. The handler
 * fills two tables in a CellStyles: format ids in cellXfs order, and parsed custom formats keyed
 * by id. Lookups then go in two steps, from style index to id and from id to custom format. Every
 * kept entry is first charged to the structure budget, and a refusal ends the read with an error.
 */
#include "common/excel/cell_styles.h"

#include <charconv>

#include "common/excel/part_parser.h"
#include "common/excel/reader_messages.h"
#include "common/excel/xml_stream.h"
#include "common/excel/zip_archive.h"

namespace cv::excel {
namespace {

// from_chars writes nothing when it fails, so text without leading digits, or a number past 32
// bits, gives 0.
std::uint32_t ReadId(std::string_view text) {
  std::uint32_t id = 0;
  std::from_chars(text.data(), text.data() + text.size(), id);
  return id;
}

std::size_t Utf8Chars(std::string_view text) {
  std::size_t chars = 0;
  for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return chars;
}

}  // namespace

class StylesHandler : public XmlHandler {
 public:
  StylesHandler(CellStyles& out, ByteBudget& structure) : out_(out), structure_(structure) {}
  void Start(std::string_view name, const XmlAttributes& a) override {
    if (name == "numFmt") {
      std::string_view code = a.Get("formatCode");
      // Checked before parsing, so an overlong code costs no tokens.
      if (Utf8Chars(code) > kMaxFormatChars) return Refuse(TooLongFormatMessage(kMaxFormatChars));
      NumberFormat format = NumberFormat::Parse(code);
      // The held size is known only after parsing. A repeated id is charged again although it
      // replaces the earlier format.
      if (!Keep(sizeof(std::uint32_t) + format.HeldBytes())) return;
      out_.custom_.insert_or_assign(ReadId(a.Get("numFmtId")), std::move(format));
    } else if (name == "cellXfs") {
      // Other lists in the part hold xf elements too; cell style indexes count just those inside
      // cellXfs.
      in_cell_xfs_ = true;
    } else if (name == "xf" && in_cell_xfs_) {
      if (!Keep(sizeof(std::uint32_t))) return;
      out_.format_ids_.push_back(ReadId(a.Get("numFmtId")));
    }
  }
  void End(std::string_view name) override {
    if (name == "cellXfs") in_cell_xfs_ = false;
  }

 private:
  bool Keep(std::uint64_t bytes) {
    if (structure_.Take(bytes)) return true;
    Refuse(TooMuchStructureMessage(structure_.cap()));
    return false;
  }

  CellStyles& out_;
  ByteBudget& structure_;
  bool in_cell_xfs_ = false;
};

Result<CellStyles> CellStyles::Read(const ZipArchive& archive, std::string_view path, ByteBudget& budget,
                                    ByteBudget& structure) {
  CellStyles styles;
  StylesHandler handler(styles, structure);
  if (Status status = ParsePart(archive, path, budget, handler); !status) return status;
  return styles;
}

std::uint32_t CellStyles::FormatId(std::size_t style_index) const {
  return style_index < format_ids_.size() ? format_ids_[style_index] : 0;
}

const NumberFormat* CellStyles::Custom(std::uint32_t id) const {
  auto it = custom_.find(id);
  return it == custom_.end() ? nullptr : &it->second;
}

}  // namespace cv::excel
