#pragma once
// Text columns keep the lengths they declare. SQLite stores a text of any length, so a
// value longer than the n of its column's varchar(n) or char(n) is refused before it is
// written; columns declared without a length (TEXT) take any text.
#include <string_view>

#include "framework/dal/value.h"
#include "framework/result.h"

namespace cv::dal {

class Conn;

// Checks a value about to be written to `column` of `table`, whose declarations are read
// once per connection from the database itself. Ok for values that are no text and for
// columns without a declared length; otherwise, when the text has more characters than
// declared, the error "<name> 的长度不能超过 N 个字符".
Status CheckDeclaredLength(Conn& c, std::string_view table, std::string_view column, const Value& value,
                           std::string_view name);

}  // namespace cv::dal
