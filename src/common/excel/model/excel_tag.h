#pragma once
// The `excel` tag of an import record's field: "name:货币类型;index:0;" and the like.
#include <string>
#include <string_view>

#include "framework/result.h"

namespace cv::excel::model {

struct ExcelTag {
  std::string Name;     // title of the column in the title row
  int Index = -1;       // 0-based column; -1: found by its title
  int Width = 0;        // read, not used by the import
  std::string Replace;  // "new_old,new_old": value replacements
  std::string Style;    // read, not used by the import

  // Fills the tag from its text. No "key:value;" item found is the error "未匹配到值".
  Status GetTag(std::string_view tagText);
  // Stores one item's value in every field whose key word the item text contains.
  void setValue(std::string_view item, std::string_view value);
};

}  // namespace cv::excel::model
