#pragma once
// The text of a string item (<si> of the shared strings, <is> of an inline cell): plain
// <t>, or the <t> of every rich run joined; phonetic runs (<rPh>) are not shown, so left out.
#include <string>
#include <string_view>

namespace cv::excel {

class RichText {
 public:
  // Feed the elements and text found inside the item.
  void Start(std::string_view name);
  void End(std::string_view name);
  void Text(std::string_view text);

  // The item's text with "_xHHHH_" escapes decoded; resets for the next item.
  std::string Take();

 private:
  std::string text_;
  int phonetic_depth_ = 0;
  bool in_text_ = false;
};

// Decodes the "_xHHHH_" escapes with which workbooks write control characters
// ("_x000D_" a carriage return, "_x005F_" an underscore).
void DecodeEscapes(std::string& text);

}  // namespace cv::excel
