/*
 * Decodes UTF-8 and measures it in characters. The decoder takes the length and the smallest
 * permitted value from the lead byte, then adds six bits per continuation byte; a failure moves
 * one byte on, so a caller's loop still ends. The measuring function does not validate the text.
 */
#include "common/utils/utf8.h"

namespace cv::utils {

bool NextCodePoint(std::string_view s, size_t& pos, char32_t& cp) {
  unsigned char lead = static_cast<unsigned char>(s[pos]);
  int length;
  char32_t minimum;
  if (lead < 0x80) {
    cp = lead;
    ++pos;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, minimum = 0x80, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, minimum = 0x800, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, minimum = 0x10000, cp = lead & 0x07;
  } else {
    ++pos;
    return false;
  }
  if (s.size() - pos < size_t(length)) {
    ++pos;
    return false;
  }
  for (int i = 1; i < length; ++i) {
    unsigned char next = static_cast<unsigned char>(s[pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return false;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // The bytes C0 AF decode to 0x2F, below the two-byte minimum 0x80, and are refused as overlong.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return false;
  }
  pos += length;
  return true;
}

size_t BytesOfCharacters(std::string_view s, size_t n) {
  size_t characters = 0;
  // For "aé" and n = 1 the second character starts at byte 1, so 1 is returned.
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && ++characters > n) return i;
  return s.size();
}

}  // namespace cv::utils
