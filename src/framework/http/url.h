#pragma once
// Percent-encoding and query strings, as browsers send them.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/result.h"

namespace cv::http {

// Every value of each key, in the order received; keys sorted.
using Values = std::map<std::string, std::vector<std::string>, std::less<>>;

// Decodes %XX escapes (and '+' as a blank when `plusIsSpace`). An escape that is cut short
// or not hexadecimal is an error; the result may hold any byte, NUL included.
Result<std::string> PercentDecode(std::string_view text, bool plusIsSpace);

// Encodes every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~) as %XX.
std::string PercentEncode(std::string_view text);

// The pairs of a query string ("a=1&b=&c"): a pair that cannot be decoded is dropped,
// the others are kept. Empty text gives no values.
Values ParseQuery(std::string_view query);

// The same for a urlencoded form body, but strict: the first pair that cannot be decoded
// makes the whole body an error, so a half-read form never reaches a handler.
Result<Values> ParseUrlEncodedForm(std::string_view body);

}  // namespace cv::http
