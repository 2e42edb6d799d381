#include "common/utils/excel_exporter.h"

#include <xlsxwriter.h>

#include <stdio_ext.h>
#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "common/utils/column_name.h"
#include "common/utils/mask_sensitive_value.h"
#include "common/utils/utf8.h"
#include "framework/http/message.h"
#include "framework/http/writer.h"

namespace cv::utils {

namespace {

constexpr const char* kXlsxType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

Status WriteFailed(const std::string& reason) { return Status::Error("写入Excel缓冲区失败: " + reason); }

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// "#RRGGBB" (the "#" may be left out) as the writer's colour; its black is a flag value,
// because 0 means "no colour".
Result<lxw_color_t> ParseColor(std::string_view text) {
  std::string_view hex = text;
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  unsigned rgb = 0;
  auto r = std::from_chars(hex.data(), hex.data() + hex.size(), rgb, 16);
  if (hex.size() != 6 || r.ec != std::errc() || r.ptr != hex.data() + hex.size())
    return Status::Error("无效的颜色：" + std::string(text));
  return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

struct NamedAlign {
  std::string_view name;
  uint8_t value;
};
constexpr NamedAlign kHorizontal[] = {
    {"left", LXW_ALIGN_LEFT},
    {"center", LXW_ALIGN_CENTER},
    {"right", LXW_ALIGN_RIGHT},
    {"fill", LXW_ALIGN_FILL},
    {"justify", LXW_ALIGN_JUSTIFY},
    {"centerContinuous", LXW_ALIGN_CENTER_ACROSS},
    {"distributed", LXW_ALIGN_DISTRIBUTED},
};
constexpr NamedAlign kVertical[] = {
    {"top", LXW_ALIGN_VERTICAL_TOP},
    {"center", LXW_ALIGN_VERTICAL_CENTER},
    {"bottom", LXW_ALIGN_VERTICAL_BOTTOM},
    {"justify", LXW_ALIGN_VERTICAL_JUSTIFY},
    {"distributed", LXW_ALIGN_VERTICAL_DISTRIBUTED},
};

Result<uint8_t> Align(std::span<const NamedAlign> table, std::string_view name, const char* kind) {
  for (const auto& a : table)
    if (a.name == name) return a.value;
  return Status::Error(std::string("不支持的") + kind + "对齐方式：" + std::string(name));
}

// What one style asks for; empty texts leave that part at the workbook's default.
struct StyleSpec {
  bool bold = false;
  double fontSize = 0;
  std::string fontColor;
  std::string fill;
  std::string alignH = "center", alignV = "center";
  std::string border;
};

// Sets a colour of the format through `set`; an empty text leaves it at its default.
Status SetColor(lxw_format* f, const std::string& text, void (*set)(lxw_format*, lxw_color_t)) {
  if (text.empty()) return Status::Ok();
  auto c = ParseColor(text);
  if (!c) return c.status();
  set(f, *c);
  return Status::Ok();
}

Result<lxw_format*> AddStyle(lxw_workbook* wb, const StyleSpec& spec) {
  lxw_format* f = workbook_add_format(wb);
  if (!f) return WriteFailed("无法创建样式");
  if (spec.bold) format_set_bold(f);
  if (spec.fontSize > 0) format_set_font_size(f, spec.fontSize);
  if (!spec.fill.empty()) format_set_pattern(f, LXW_PATTERN_SOLID);
  if (!spec.border.empty()) format_set_border(f, LXW_BORDER_THIN);
  for (auto s : {SetColor(f, spec.fontColor, format_set_font_color), SetColor(f, spec.fill, format_set_bg_color),
                 SetColor(f, spec.border, format_set_border_color)})
    if (!s) return s;
  auto h = Align(kHorizontal, spec.alignH, "水平");
  if (!h) return h.status();
  auto v = Align(kVertical, spec.alignV, "垂直");
  if (!v) return v.status();
  format_set_align(f, *h);
  format_set_align(f, *v);
  return f;
}

Result<lxw_format*> createTitleStyle(lxw_workbook* wb, const ExportOptions& o) {
  StyleSpec s;
  s.bold = true;
  s.fontSize = 1.2 * o.HeaderFontSize;
  return AddStyle(wb, s);
}

Result<lxw_format*> createWatermarkStyle(lxw_workbook* wb) {
  StyleSpec s;
  s.bold = true;
  s.fontSize = 16;
  s.fontColor = "#FF0000";
  return AddStyle(wb, s);
}

// The header cells; the red titles differ only in the font colour.
Result<lxw_format*> HeaderStyle(lxw_workbook* wb, ExportOptions& o, const std::string& fontColor) {
  o.setDefaults();
  StyleSpec s;
  s.bold = true;
  s.fontSize = o.HeaderFontSize;
  s.fontColor = fontColor;
  s.fill = o.HeaderBgColor;
  s.alignH = o.HeaderAlignH;
  s.alignV = o.HeaderAlignV;
  s.border = "000000";
  return AddStyle(wb, s);
}

Result<lxw_format*> createHeaderStyle(lxw_workbook* wb, ExportOptions& o) {
  return HeaderStyle(wb, o, o.HeaderFontColor);
}

Result<lxw_format*> createRedFontStyle(lxw_workbook* wb, ExportOptions& o) { return HeaderStyle(wb, o, "#FF0000"); }

Result<lxw_format*> createDataStyle(lxw_workbook* wb, ExportOptions& o, const std::string& fill) {
  o.setDefaults();
  StyleSpec s;
  s.fontSize = o.DataFontSize;
  s.fill = fill;
  s.alignH = o.DataAlignH;
  s.alignV = o.DataAlignV;
  s.border = "CCCCCC";
  return AddStyle(wb, s);
}

// The text a masked value is read as.
std::string PlainText(const dal::Value& v) {
  if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  return dal::ToText(v);
}

bool IsEmptyText(const dal::Value& v) {
  if (dal::IsNull(v)) return true;
  auto s = std::get_if<std::string>(&v);
  return s && s->empty();
}

// One sheet being written, row after row (the writer keeps only the current row).
class SheetWriter {
 public:
  explicit SheetWriter(lxw_worksheet* ws) : ws_(ws) {}

  Status Check(lxw_error err, int row, int col) {
    if (err == LXW_NO_ERROR) return Status::Ok();
    return Status::Error("写入单元格 " + getColumnName(col + 1) + std::to_string(row + 1) +
                         " 失败: " + lxw_strerror(err));
  }

  // Text as text, numbers as numbers, booleans as booleans, everything else as its text.
  // A non-finite double has no number form in the workbook and goes in as text.
  Status Write(int row, int col, const dal::Value& v, lxw_format* f) {
    lxw_error err;
    if (auto s = std::get_if<std::string>(&v)) {
      err = WriteString(row, col, *s, f);
    } else if (auto i = std::get_if<int64_t>(&v)) {
      err = worksheet_write_number(ws_, row, col, double(*i), f);
    } else if (auto d = std::get_if<double>(&v); d && std::isfinite(*d)) {
      err = worksheet_write_number(ws_, row, col, *d, f);
    } else if (auto b = std::get_if<bool>(&v)) {
      err = worksheet_write_boolean(ws_, row, col, *b, f);
    } else {
      err = WriteString(row, col, dal::ToText(v), f);
    }
    return Check(err, row, col);
  }

  Status Text(int row, int col, const std::string& text, lxw_format* f) {
    return Check(WriteString(row, col, text, f), row, col);
  }

  // A merged line across columns 0..lastCol (a single column is just the cell).
  Status MergedLine(int row, int lastCol, const std::string& text, lxw_format* f) {
    if (lastCol == 0) return Text(row, 0, text, f);
    return Check(worksheet_merge_range(ws_, row, 0, row, lastCol, text.c_str(), f), row, 0);
  }

  Status Height(int row, double points) { return Check(worksheet_set_row(ws_, row, points, nullptr), row, 0); }

  Status Width(int col, double width) { return Check(worksheet_set_column(ws_, col, col, width, nullptr), 0, col); }

 private:
  // A cell holds at most 32,767 characters: a longer text (of a row stored before texts had
  // caps) is cut there, so one cell never fails the whole workbook.
  lxw_error WriteString(int row, int col, const std::string& text, lxw_format* f) {
    constexpr size_t kCellCharacters = 32767;
    size_t fits = text.size() <= kCellCharacters ? text.size() : BytesOfCharacters(text, kCellCharacters);
    if (fits == text.size()) return worksheet_write_string(ws_, row, col, text.c_str(), f);
    return worksheet_write_string(ws_, row, col, text.substr(0, fits).c_str(), f);
  }

  lxw_worksheet* ws_;
};

// Owns the workbook until it is closed; closing writes the file and frees everything, so
// an export that fails half-way still closes it (and the caller removes the file).
class WorkbookFile {
 public:
  explicit WorkbookFile(const std::string& path) {
    // Scratch files of constant-memory mode go to the system's temporary folder.
    std::error_code ec;
    tmpdir_ = std::filesystem::temp_directory_path(ec).string();
    lxw_workbook_options opts{};
    opts.constant_memory = LXW_TRUE;
    opts.tmpdir = tmpdir_.empty() ? nullptr : tmpdir_.data();
    wb_ = workbook_new_opt(path.c_str(), &opts);
  }
  ~WorkbookFile() {
    if (wb_) workbook_close(wb_);
  }
  WorkbookFile(const WorkbookFile&) = delete;
  WorkbookFile& operator=(const WorkbookFile&) = delete;

  lxw_workbook* get() const { return wb_; }
  Status Close() {
    lxw_error err = workbook_close(wb_);
    wb_ = nullptr;
    return err == LXW_NO_ERROR ? Status::Ok() : WriteFailed(lxw_strerror(err));
  }

 private:
  std::string tmpdir_;
  lxw_workbook* wb_ = nullptr;
};

// A new empty file under the system's temporary folder, for one export.
Result<std::string> NewTempWorkbookPath() {
  std::error_code ec;
  auto dir = std::filesystem::temp_directory_path(ec);
  if (ec) return WriteFailed(ec.message());
  std::string path = (dir / "cv-export-XXXXXX.xlsx").string();
  int fd = mkstemps(path.data(), 5);
  if (fd < 0) return WriteFailed(std::strerror(errno));
  close(fd);
  return path;
}

void RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// The file name as it may stand between the quotes of Content-Disposition.
std::string QuotableFileName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || u < 0x20 || u == 0x7F) c = '_';
  }
  return out;
}

// The styles of one export, each made once (constant-memory mode writes every row as it
// goes, so a style goes on each cell as it is written, never on a range afterwards).
struct Styles {
  lxw_format* header = nullptr;
  lxw_format* red = nullptr;   // only when some title is red
  lxw_format* odd = nullptr;   // 1st, 3rd, ... data row; every row without striping
  lxw_format* even = nullptr;  // 2nd, 4th, ... data row
};

Result<Styles> MakeStyles(lxw_workbook* wb, ExportOptions& o) {
  Styles st;
  auto header = createHeaderStyle(wb, o);
  if (!header) return header.status();
  st.header = *header;
  if (!o.RedFontFields.empty()) {
    auto red = createRedFontStyle(wb, o);
    if (!red) return red.status();
    st.red = *red;
  }
  auto odd = createDataStyle(wb, o, o.DataBgColorOdd);
  if (!odd) return odd.status();
  st.odd = st.even = *odd;
  if (o.EnableStripe) {
    auto even = createDataStyle(wb, o, o.DataBgColorEven);
    if (!even) return even.status();
    st.even = *even;
  }
  return st;
}

// Titles of the first H columns; a red title wherever its field is listed in RedFontFields.
Status WriteHeaderRow(SheetWriter& sheet, int row, const std::vector<std::string>& headers,
                      const std::vector<std::string>& fields, const ExportOptions& o, const Styles& styles) {
  const int H = int(headers.size()), nFields = int(fields.size());
  if (auto s = sheet.Height(row, o.HeaderRowHeight); !s) return s;
  for (int k = 0; k < std::max(H, nFields); ++k) {
    bool red = styles.red && k < nFields && Contains(o.RedFontFields, fields[k]);
    if (k >= H && !red) continue;
    auto s = sheet.Text(row, k, k < H ? headers[k] : std::string(), red ? styles.red : styles.header);
    if (!s) return s;
  }
  return Status::Ok();
}

// ColumnWidths, then DefaultColumnWidth up to column H.
Status SetWidths(SheetWriter& sheet, int H, const ExportOptions& o) {
  const int n = std::min(int(o.ColumnWidths.size()), H);
  for (int i = 0; i < n; ++i)
    if (auto s = sheet.Width(i, o.ColumnWidths[i]); !s) return s;
  for (int i = n; i < H; ++i)
    if (auto s = sheet.Width(i, o.DefaultColumnWidth); !s) return s;
  return Status::Ok();
}

}  // namespace

void ExcelExporter::SetColumns(const std::vector<ExportColumn>& columns) {
  Headers.clear();
  Fields.clear();
  Options.ColumnWidths.clear();
  for (const auto& column : columns) {
    Headers.push_back(column.title);
    Fields.push_back(column.field);
    Options.ColumnWidths.push_back(column.width);
  }
}

Status ExcelExporter::ExportToFile(const std::string& path) {
  if (!data_) return Status::Error("数据不能为空");
  if (Headers.empty() || Fields.empty()) return Status::Error("表头或字段名不能为空");
  Status s = WriteWorkbook(path);
  if (!s) RemoveFile(path);
  return s;
}

Status ExcelExporter::WriteWorkbook(const std::string& path) {
  const int H = int(Headers.size());
  const int nFields = int(Fields.size());
  ExportOptions& o = Options;

  WorkbookFile file(path);
  lxw_workbook* wb = file.get();
  if (!wb) return WriteFailed("无法创建工作簿");
  const std::string sheetName = SheetName.empty() ? "Sheet1" : SheetName;
  lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.c_str());
  if (!ws) return Status::Error("工作表名称无效：" + sheetName);
  // Only this thread writes the sheet's scratch file: stdio's lock on each of its millions of
  // small writes is pure cost in a process of many threads.
  if (ws->file) __fsetlocking(ws->file, FSETLOCKING_BYCALLER);
  SheetWriter sheet(ws);

  int row = 0;
  if (!Title.empty()) {
    auto style = createTitleStyle(wb, o);
    if (!style) return style.status();
    if (auto s = sheet.Height(row, 1.5 * o.HeaderRowHeight); !s) return s;
    if (auto s = sheet.MergedLine(row, H - 1, Title, *style); !s) return s;
    ++row;
  }
  if (!o.WatermarkText.empty()) {
    auto style = createWatermarkStyle(wb);
    if (!style) return style.status();
    if (auto s = sheet.Height(row, 30); !s) return s;
    if (auto s = sheet.MergedLine(row, H - 1, o.WatermarkText, *style); !s) return s;
    ++row;
  }
  auto styles = MakeStyles(wb, o);
  if (!styles) return styles.status();
  const int headerRow = row;
  if (auto s = WriteHeaderRow(sheet, headerRow, Headers, Fields, o, *styles); !s) return s;
  if (auto s = SetWidths(sheet, H, o); !s) return s;

  std::vector<bool> masked(nFields, false);
  for (int k = 0; k < nFields; ++k) masked[k] = Contains(o.MaskFields, Fields[k]);

  int64_t i = 0;
  auto writeRow = [&](const std::vector<dal::Value>& cells) -> Status {
    // Past the sheet's last row the writes fail and name the cell.
    const int r = headerRow + 1 + int(std::min<int64_t>(i, LXW_ROW_MAX));
    lxw_format* fill = (o.EnableStripe && i % 2 == 1) ? styles->even : styles->odd;
    ++i;
    if (auto s = sheet.Height(r, o.DataRowHeight); !s) return s;
    for (int k = 0; k < nFields; ++k) {
      lxw_format* f = k < H ? fill : nullptr;
      const dal::Value& v = cells[k];
      Status s = masked[k] && !IsEmptyText(v) ? sheet.Text(r, k, maskSensitiveValue(PlainText(v)), f)
                                              : sheet.Write(r, k, v, f);
      if (!s) return s;
    }
    for (int k = nFields; k < H; ++k)
      if (auto s = sheet.Text(r, k, std::string(), fill); !s) return s;
    return Status::Ok();
  };
  // The first failed row ends the export even if the source goes on and reports success.
  Status failed;
  Status rows = data_(Fields, [&](const std::vector<dal::Value>& cells) {
    if (failed.ok()) failed = writeRow(cells);
    return failed;
  });
  if (!failed) return failed;
  if (!rows) return rows;
  return file.Close();
}

Result<std::string> ExcelExporter::ExportToBytes() {
  auto path = NewTempWorkbookPath();
  if (!path) return path.status();
  if (auto s = ExportToFile(*path); !s) {
    RemoveFile(*path);
    return s;
  }
  std::ifstream in(*path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool readOk = !in.bad();
  RemoveFile(*path);
  if (!readOk) return WriteFailed("读取临时文件失败");
  return bytes;
}

Status ExcelExporter::ExportAndDownload(http::Writer& writer) {
  auto path = NewTempWorkbookPath();
  if (!path) return path.status();
  if (auto s = ExportToFile(*path); !s) {
    RemoveFile(*path);
    return s;
  }
  writer.SetHeader("Content-Type", kXlsxType);
  writer.SetHeader("Content-Disposition", "attachment; filename=\"" + QuotableFileName(FileName) + ".xlsx\"");
  writer.SetHeader("Access-Control-Expose-Headers", "Content-Disposition");
  writer.WriteHeader(200);
  writer.WriteFile(*path, true);
  return Status::Ok();
}

Status ExcelExporter::ExportAndDownload(http::Response& reply) {
  http::MessageWriter writer(reply);
  Status s = ExportAndDownload(writer);
  if (s) reply.body.clear();
  return s;
}

ExcelExporter NewExcelExporter() { return ExcelExporter(); }

std::string ExportFileName(std::string_view prefix) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
  return std::string(prefix) + "_" + std::to_string(ms);
}

}  // namespace cv::utils
