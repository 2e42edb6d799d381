/*
 * Turns any Value into plain text by visiting the kind it holds; null and unset dates both become
 * empty text.
 */
#include "framework/dal/value.h"

#include <charconv>

namespace cv::dal {

static std::string DoubleText(double d) {
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // the result of to_chars needs no error check.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

std::string ToText(const Value& v) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return DoubleText(d); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(bool b) const { return b ? "1" : "0"; }
    std::string operator()(const Decimal& d) const { return d.ToString(); }
    std::string operator()(const datetime::Date& d) const { return d.Format(); }
    std::string operator()(const datetime::Datetime& d) const { return d.Format(); }
  };
  return std::visit(Visitor{}, v);
}

}  // namespace cv::dal
