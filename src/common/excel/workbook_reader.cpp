#include "common/excel/workbook_reader.h"

#include <optional>
#include <unordered_map>

#include "common/excel/cell_formatter.h"
#include "common/excel/cell_reference.h"
#include "common/excel/cell_styles.h"
#include "common/excel/read_gate.h"
#include "common/excel/reader_messages.h"
#include "common/excel/relationships.h"
#include "common/excel/shared_strings.h"
#include "common/excel/workbook_part.h"
#include "common/excel/zip_archive.h"

namespace cv::excel {

struct Workbook::Impl {
  explicit Impl(ReadGate::Pass p) : pass(std::move(p)) {}
  ReadGate::Pass pass;     // first in, last out: the slot outlives all the workbook holds
  std::string owned;       // the bytes when Open was given them
  std::string_view bytes;  // the archive reads from here: kept while the archive lives
  ReadLimits limits;
  std::optional<ZipArchive> archive;
  std::optional<SharedStrings> strings;
  std::optional<CellStyles> styles;
  std::optional<CellFormatter> formatter;
  std::vector<std::string> sheet_names;
  std::vector<std::string> sheet_parts;  // entry names, "" when the sheet has no part
  std::uint64_t opened_bytes = 0;        // inflated by Open, charged again to every read
  std::uint64_t held_bytes = 0;          // kept by Open (the shared strings), charged to every read
};

namespace {

constexpr std::string_view kDefaultWorkbookPart = "xl/workbook.xml";

// The part a relationship of the given kind points to, or the usual name when the
// relationship is missing; "" when no such part is there.
std::string PartOfKind(const ZipArchive& archive, const std::vector<Relationship>& relationships, std::string_view kind,
                       std::string_view usual) {
  const Relationship* r = FindByKind(relationships, kind);
  std::string part = r ? r->target : std::string(usual);
  return archive.Has(part) ? part : std::string();
}

}  // namespace

// The destructor and moves are defined here because unique_ptr needs the complete Impl to delete
// it. A moved-from Workbook holds a null impl_, so its read methods must not be called.
Workbook::Workbook(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Result<Workbook> Workbook::Open(std::string bytes, ReadLimits limits) { return OpenOver({}, std::move(bytes), limits); }

Result<Workbook> Workbook::OpenBorrowed(std::string_view bytes, ReadLimits limits) {
  return OpenOver(bytes, {}, limits);
}

Result<Workbook> Workbook::OpenOver(std::string_view borrowed, std::string owned, const ReadLimits& limits) {
  std::string_view bytes = borrowed.empty() ? std::string_view(owned) : borrowed;
  if (bytes.empty()) return Status::Error(std::string(kEmptyFile));
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != 'K') {
    return Status::Error(std::string(kNotAWorkbook));
  }
  if (bytes.size() > limits.max_file_bytes) return Status::Error(TooLargeFileMessage(limits.max_file_bytes));
  Result<ReadGate::Pass> pass = ReadGate::Workbooks().Enter(ReadGate::kWorkbookWait);
  if (!pass) return pass.status();
  auto impl = std::make_unique<Impl>(std::move(pass).value());
  impl->owned = std::move(owned);
  impl->bytes = borrowed.empty() ? std::string_view(impl->owned) : borrowed;
  impl->limits = limits;
  Result<ZipArchive> archive = ZipArchive::Open(impl->bytes);
  if (!archive) return archive.status();
  impl->archive.emplace(std::move(archive).value());
  const ZipArchive& zip = *impl->archive;
  ByteBudget budget(limits.max_uncompressed_bytes);
  ByteBudget structure(limits.max_structure_bytes);

  Result<std::vector<Relationship>> package = ReadRelationships(zip, "", budget, structure);
  if (!package) return package.status();
  std::string workbook_path = PartOfKind(zip, *package, "officeDocument", kDefaultWorkbookPart);
  if (workbook_path.empty()) return Status::Error(MissingPartMessage(kDefaultWorkbookPart));
  Result<WorkbookPart> workbook = ReadWorkbookPart(zip, workbook_path, budget, structure);
  if (!workbook) return workbook.status();
  Result<std::vector<Relationship>> parts = ReadRelationships(zip, workbook_path, budget, structure);
  if (!parts) return parts.status();

  std::unordered_map<std::string_view, std::string_view> targets;
  for (const Relationship& r : *parts) targets[r.id] = r.target;  // the last of an id counts
  for (const SheetEntry& sheet : workbook->sheets) {
    auto target = targets.find(sheet.relationship_id);
    std::string_view part = target == targets.end() ? std::string_view() : target->second;
    // The names and parts are kept a second time, beside the sheet list read.
    if (!structure.Take(2 * sizeof(std::string) + sheet.name.size() + part.size())) {
      return Status::Error(TooMuchStructureMessage(structure.cap()));
    }
    impl->sheet_names.push_back(sheet.name);
    impl->sheet_parts.emplace_back(part);
  }

  std::string strings_path = PartOfKind(zip, *parts, "sharedStrings", "xl/sharedStrings.xml");
  if (!strings_path.empty()) {
    Result<SharedStrings> strings = SharedStrings::Read(zip, strings_path, budget, limits.max_held_bytes);
    if (!strings) return strings.status();
    impl->strings.emplace(std::move(strings).value());
    impl->held_bytes = impl->strings->HeldBytes();
  }
  std::string styles_path = PartOfKind(zip, *parts, "styles", "xl/styles.xml");
  if (!styles_path.empty()) {
    Result<CellStyles> styles = CellStyles::Read(zip, styles_path, budget, structure);
    if (!styles) return styles.status();
    impl->styles.emplace(std::move(styles).value());
  }
  impl->formatter.emplace(impl->strings ? &*impl->strings : nullptr, impl->styles ? &*impl->styles : nullptr,
                          workbook->date1904);
  impl->opened_bytes = budget.cap() - budget.left();
  return Workbook(std::move(impl));
}

const std::vector<std::string>& Workbook::SheetNames() const { return impl_->sheet_names; }

Status Workbook::ReadSheet(std::size_t index, const RowSink& sink) const {
  const std::string& part = impl_->sheet_parts[index];
  // A sheet without a part has no entry name to report, so the message names the sheet instead.
  if (part.empty() || !impl_->archive->Has(part)) {
    return Status::Error(MissingPartMessage(part.empty() ? impl_->sheet_names[index] : part));
  }
  ByteBudget budget(impl_->limits.max_uncompressed_bytes);
  // Each read starts with what Open used already spent: with a cap of 100 and 30 inflated by Open,
  // the sheet may inflate 70. The amount always fits, as Open measured it under the same cap.
  budget.Take(impl_->opened_bytes);
  const ReadLimits& limits = impl_->limits;
  // The subtraction cannot wrap: SharedStrings::Read refuses a table that holds more than
  // max_held_bytes.
  SheetCaps caps{limits.max_rows, limits.max_held_bytes - impl_->held_bytes, limits.max_held_bytes};
  return ReadSheetRows(*impl_->archive, part, budget, *impl_->formatter, caps, sink);
}

Status Workbook::ReadRowsAt(std::size_t index, const RowSink& sink) const {
  if (index >= impl_->sheet_names.size()) {
    // The message counts from 1, so index 4 is reported as sheet 5.
    return Status::Error(SheetNotFoundMessage(std::to_string(index + 1)));
  }
  return ReadSheet(index, sink);
}

Status Workbook::ReadRows(std::string_view sheet, const RowSink& sink) const {
  for (std::size_t i = 0; i < impl_->sheet_names.size(); ++i) {
    // Names are compared byte for byte, and the first of equal names is read.
    if (impl_->sheet_names[i] == sheet) return ReadSheet(i, sink);
  }
  return Status::Error(SheetNotFoundMessage(sheet));
}

Result<SheetRows> Workbook::Collect(std::size_t index) const {
  SheetRows rows;
  // Starting from the shared strings makes the cap cover them and the collected rows together.
  std::uint64_t cells = 0, bytes = impl_->held_bytes;
  std::string refusal;
  Status status = ReadSheet(index, [&](std::size_t, std::vector<std::string>& row) {
    cells += row.size();
    bytes += HeldBytes(row);
    if (cells > impl_->limits.max_cells) refusal = TooManyCellsMessage(impl_->limits.max_cells);
    else if (bytes > impl_->limits.max_held_bytes) refusal = TooMuchTextMessage(impl_->limits.max_held_bytes);
    // Returning false only stops the stream, so the reason is kept in refusal and turned into an
    // error after the read. The row that passes a cap is never stored.
    if (!refusal.empty()) return false;
    rows.push_back(std::move(row));
    return true;
  });
  if (!status) return status;
  if (!refusal.empty()) return Status::Error(refusal);
  return rows;
}

Result<SheetRows> Workbook::RowsAt(std::size_t index) const {
  if (index >= impl_->sheet_names.size()) {
    return Status::Error(SheetNotFoundMessage(std::to_string(index + 1)));
  }
  return Collect(index);
}

Result<SheetRows> Workbook::Rows(std::string_view sheet) const {
  for (std::size_t i = 0; i < impl_->sheet_names.size(); ++i) {
    if (impl_->sheet_names[i] == sheet) return Collect(i);
  }
  return Status::Error(SheetNotFoundMessage(sheet));
}

// "B3" is looked up at row 2, column 1, both counted from 0. Rows arrive in order without gaps, so
// reading stops at that row and the rest of the sheet is not delivered. A cell beyond the row's
// last text, or a row beyond the sheet's last text, gives an empty string and no error.
Result<std::string> Workbook::Cell(std::string_view sheet, std::string_view reference) const {
  std::optional<CellPosition> position = ParseCellReference(reference);
  if (!position) return Status::Error(BadCellReferenceMessage(reference));
  std::string text;
  Status status = ReadRows(sheet, [&](std::size_t row, std::vector<std::string>& cells) {
    if (row < position->row) return true;
    if (row == position->row && position->column < cells.size()) {
      text = std::move(cells[position->column]);
    }
    return false;
  });
  if (!status) return status;
  return text;
}

}  // namespace cv::excel
