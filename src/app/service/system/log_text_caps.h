#pragma once
// A log row is the system's own record of what happened: a text too long for its column is
// cut to the column's cap, at a character boundary, and the row is kept, never refused.
#include <string>
#include <variant>

#include "common/utils/utf8.h"
#include "framework/dal/column_lengths.h"
#include "framework/dal/record.h"

namespace cv::service::system {

template <class R>
void CutToTextCaps(R& row) {
  for (const auto& f : R::fields()) {
    auto member = std::get_if<std::string R::*>(&f.member);
    if (!member) continue;
    std::string& text = row.**member;
    if (size_t cap = dal::TextCap(R::kTable, f.column)) text.resize(utils::BytesOfCharacters(text, cap));
  }
}

}  // namespace cv::service::system
