#pragma once
// The text a cell displays, from its type, its stored value and its style.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace cv::excel {

class CellStyles;
class NumberFormat;
class SharedStrings;

class CellFormatter {
 public:
  // strings and styles may be null (a workbook without them); they must outlive this.
  CellFormatter(const SharedStrings* strings, const CellStyles* styles, bool date1904);
  ~CellFormatter();

  // Writes into out the text of a cell of type t (the attribute: "s", "str", "inlineStr",
  // "b", "e", "n" or empty) whose <v> is value (for inlineStr: the string itself), shown
  // with style index style. False when value names a shared string that does not exist.
  // Booleans read TRUE and FALSE, errors as stored (#DIV/0!), numbers through the style's
  // number format; a number that does not read as one is shown as stored.
  bool Text(std::string_view t, std::string_view value, std::size_t style, std::string& out);
  // The length of the text a cell of type t shows before its format applies: the shared
  // string's for "s" (0 when there is none), else the value's.
  std::size_t SourceSize(std::string_view t, std::string_view value) const;

 private:
  const NumberFormat& FormatOf(std::size_t style);
  // The shared string a cell's value names, if there is one.
  std::optional<std::string_view> Shared(std::string_view value) const;
  const SharedStrings* strings_;
  const CellStyles* styles_;
  bool date1904_;
  // The built-in formats met so far, by id; the workbook's own are parsed by CellStyles.
  std::unordered_map<std::uint32_t, std::unique_ptr<NumberFormat>> builtins_;
  std::unique_ptr<NumberFormat> general_;
};

}  // namespace cv::excel
