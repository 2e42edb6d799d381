#include "common/excel/rich_text.h"

#include <cctype>

namespace cv::excel {
namespace {

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool IsEscapeAt(const std::string& text, std::size_t i) {
  if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') {
    return false;
  }
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    if (!std::isxdigit(static_cast<unsigned char>(text[k]))) return false;
  }
  return true;
}

}  // namespace

void RichText::Start(std::string_view name) {
  if (name == "rPh") ++phonetic_depth_;
  else if (name == "t") in_text_ = true;
}

void RichText::End(std::string_view name) {
  if (name == "rPh") --phonetic_depth_;
  else if (name == "t") in_text_ = false;
}

void RichText::Text(std::string_view text) {
  if (in_text_ && phonetic_depth_ == 0) text_.append(text);
}

std::string RichText::Take() {
  std::string text = std::move(text_);
  text_.clear();
  phonetic_depth_ = 0;
  in_text_ = false;
  DecodeEscapes(text);
  return text;
}

void DecodeEscapes(std::string& text) {
  if (text.find("_x") == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (IsEscapeAt(text, i)) {
      AppendUtf8(out, static_cast<unsigned>(std::stoul(text.substr(i + 2, 4), nullptr, 16)));
      i += 7;
    } else {
      out += text[i++];
    }
  }
  text = std::move(out);
}

}  // namespace cv::excel
