#pragma once
// Every stored text has a length. SQLite stores a text of any length whatever its column
// declares, and a database file may come from an older schema or a restored backup, so the
// caps are kept here in code: a value longer than its column's cap is refused, naming its
// field, before anything is written. The logs' writers cut their texts to the caps first.
#include <cstddef>
#include <string_view>

#include "framework/dal/value.h"
#include "framework/result.h"

namespace cv::dal {

class Conn;

// The most characters a text of `column` of `table` holds: the n of a column declared
// varchar(n), otherwise a length chosen for what the column keeps, never above the 32,767
// characters of a workbook cell. 0 for a column of no stored table.
size_t TextCap(std::string_view table, std::string_view column);

// The characters of UTF-8 text as the caps count them: every byte but continuation bytes.
size_t TextCharacters(std::string_view text);

// Ok for values that are no text and for texts within TextCap; otherwise the error
// "<name>的长度不能超过 N 个字符". Characters are counted as UTF-8 lead bytes.
Status CheckTextLength(std::string_view table, std::string_view column, const Value& value, std::string_view name);

// The label under which the pages show `column` of `table`; "" when the field has none. A
// label kept in the database is read on `c`, or, without one, on the application's own
// connection. The database layer knows only columns: the application gives it its labels
// once, before it serves.
using FieldLabeler = std::string (*)(Conn* c, std::string_view table, std::string_view column);
void SetFieldLabeler(FieldLabeler labeler);
// The label of the labeler in use; "" when there is none or it has no label for the field.
std::string FieldLabelOf(Conn* c, std::string_view table, std::string_view column);

// CheckTextLength naming the field by its label, or by `key` when it has none.
Status CheckTextLength(Conn& c, std::string_view table, std::string_view column, const Value& value,
                       std::string_view key);

}  // namespace cv::dal
