/*
 * Reads a Decimal from a JSON value. Strings, unsigned integers and floats go through one text
 * parser, so their refusals share a form, while signed integers convert directly. The serializer
 * hook calls this reader and turns a failed result into a type_error.
 */
#include "framework/decimal/decimal_json.h"

#include <charconv>
#include <string>

namespace cv {
namespace {

Result<Decimal> FromJsonText(const std::string& text) {
  Result<Decimal> parsed = Decimal::FromText(text);
  if (parsed) return parsed;
  return Status::Error("error decoding string '" + text + "': " + parsed.error());
}

// The double's shortest round-trip text: 12.34 stays "12.34", 1e20 gives "1e+20".
std::string ShortestText(double v) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("NaN");
}

}  // namespace

Result<Decimal> DecimalFromJson(const nlohmann::json& j) {
  if (j.is_null()) return Decimal();
  if (j.is_string()) return FromJsonText(j.get<std::string>());
  // Tested ahead of is_number_integer, which is also true for unsigned values:
  // 18446744073709551615 exceeds int64_t, so it goes through text instead of FromInt.
  if (j.is_number_unsigned()) return FromJsonText(std::to_string(j.get<uint64_t>()));
  if (j.is_number_integer()) return Decimal::FromInt(j.get<int64_t>());
  if (j.is_number_float()) return FromJsonText(ShortestText(j.get<double>()));
  // true, arrays, objects: never a decimal.
  std::string text = j.dump();
  return Status::Error("error decoding string '" + text + "': can't convert " + text + " to decimal");
}

}  // namespace cv

namespace nlohmann {

void adl_serializer<cv::Decimal>::from_json(const json& j, cv::Decimal& d) {
  cv::Result<cv::Decimal> r = cv::DecimalFromJson(j);
  if (!r) throw json::type_error::create(302, r.error(), &j);
  d = *r;
}

}  // namespace nlohmann
