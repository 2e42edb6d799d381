#pragma once
// JSON form of a Decimal: written as quoted shortest text ("12.5"); read from quoted
// text, a JSON number or null.
#include <nlohmann/json.hpp>

#include "framework/decimal/decimal.h"
#include "framework/result.h"

namespace cv {

// Reads an amount. Quoted text must be a decimal ("12.50", " 3 ", "1e3"). An integer
// number is taken exactly; a floating number by its shortest round-trip text, so 12.34
// reads as 12.34. null reads as zero (an amount left out is no amount). Anything else,
// and text that is no decimal, fails with "error decoding string '<value>': <reason>".
Result<Decimal> DecimalFromJson(const nlohmann::json& j);

}  // namespace cv

namespace nlohmann {

template <>
struct adl_serializer<cv::Decimal> {
  static void to_json(json& j, const cv::Decimal& d) { j = d.ToString(); }
  // As DecimalFromJson; a refusal throws json::type_error (302) with the same message.
  static void from_json(const json& j, cv::Decimal& d);
};

}  // namespace nlohmann
