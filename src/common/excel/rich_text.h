#pragma once
// The shown text of a string item (<si> of the shared strings, <is> of an inline cell):
// plain <t>, or the <t> of every rich run joined; phonetic runs (<rPh>) are not shown, so
// left out. The item's handler keeps the text itself, so that it can count it first.
#include <cstddef>
#include <string>
#include <string_view>

namespace cv::excel {

class RichText {
 public:
  // Feed the elements found inside the item.
  void Start(std::string_view name);
  void End(std::string_view name);
  // Whether character data met now belongs to the shown text.
  bool Shown() const { return in_text_ && phonetic_depth_ == 0; }
  // Ready for the next item.
  void Reset();

 private:
  int phonetic_depth_ = 0;
  bool in_text_ = false;
};

// Decodes, in place from `from` on, the "_xHHHH_" escapes with which workbooks write
// control characters ("_x000D_" a carriage return, "_x005F_" an underscore). A decoded
// text is never longer, so nothing is held twice.
void DecodeEscapes(std::string& text, std::size_t from = 0);

}  // namespace cv::excel
