#include "common/excel/rich_text.h"

#include <cctype>

namespace cv::excel {
namespace {

// Writes the UTF-8 of a code point below 0x10000 at out, which has room for its 3 bytes.
char* PutUtf8(char* out, unsigned code) {
  if (code < 0x80) {
    *out++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<char>(0xC0 | (code >> 6));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<char>(0xE0 | (code >> 12));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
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

void RichText::Reset() {
  phonetic_depth_ = 0;
  in_text_ = false;
}

void DecodeEscapes(std::string& text, std::size_t from) {
  std::size_t first = text.find("_x", from);
  if (first == std::string::npos) return;
  // An escape of 7 bytes becomes at most 3, so the write position never passes the read one.
  char* out = text.data() + first;
  for (std::size_t i = first; i < text.size();) {
    if (IsEscapeAt(text, i)) {
      out = PutUtf8(out, static_cast<unsigned>(std::stoul(text.substr(i + 2, 4), nullptr, 16)));
      i += 7;
    } else {
      *out++ = text[i++];
    }
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
}

}  // namespace cv::excel
