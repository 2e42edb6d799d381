/*
 * Converts single values between a record's member types and the outside forms they come in:
 * database cells, form text, and JSON both ways. For each direction there is one overload per
 * member type, and the templates in record_impl.h pick it through the field's member pointer. The
 * overloads lean on each other: int goes through int64_t, and number text from cells, forms and
 * JSON ends in the same two parsers. A refusal is returned as a Status that doesn't know its
 * field; Named adds that afterwards. No state is kept between calls.
 */
#include "framework/dal/record.h"

#include <charconv>
#include <cmath>

#include "framework/decimal/decimal_json.h"
#include "framework/trim_space.h"

namespace cv::dal::detail {

using datetime::Date;
using datetime::Datetime;
using nlohmann::json;

namespace {

Status BadNumber(std::string_view text) { return Status::Error("无效的数字：" + std::string(text)); }

// Blank text is 0, and otherwise the whole trimmed text must be one integer: " 12 " gives 12,
// while "12a" and "1.5" are refused because the parse stops before the end. Read `out` only after
// Ok: "12a" has already put 12 there when the error returns.
Status ParseInt(std::string_view text, int64_t& out) {
  text = TrimSpace(text);
  if (text.empty()) {
    out = 0;
    return Status::Ok();
  }
  // from_chars accepts a minus sign but no plus, so "+5" would be refused without this.
  if (text.front() == '+') text.remove_prefix(1);
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return BadNumber(text);
  return Status::Ok();
}

// Blank text is 0, as in ParseInt, but a leading plus is refused here. Exponents are read ("1e3"
// gives 1000), and so are "inf" and "nan", which ToJsonValue later writes as null.
Status ParseDouble(std::string_view text, double& out) {
  text = TrimSpace(text);
  if (text.empty()) {
    out = 0;
    return Status::Ok();
  }
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return BadNumber(text);
  return Status::Ok();
}

// Matches these exact spellings only; what a different word means, false or an error, is up to the
// caller.
bool TruthText(std::string_view s) {
  return s == "1" || s == "t" || s == "T" || s == "TRUE" || s == "true" || s == "True";
}

}  // namespace

// Passes success through, and an error too when the field has no name; otherwise "bad" on field
// "age" becomes "age: bad".
Status Named(const Status& s, std::string_view field) {
  if (s || field.empty()) return s;
  return Status::Error(std::string(field) + ": " + s.message());
}

std::string LowerCamel(std::string_view name) {
  std::string out;
  bool upper = false;
  for (char c : name) {
    if (c == '_') {
      // An underscore raises the next letter only once something has been written, so a leading
      // one is just dropped: "_user_id" gives "userId".
      upper = !out.empty();
      continue;
    }
    out += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  if (!out.empty()) out[0] = char(std::tolower(static_cast<unsigned char>(out[0])));
  return out;
}

// Values from rows.

Status Convert(const Value& v, int64_t& out) {
  // A floating cell rounds to the nearest integer, halves away from zero (2.5 gives 3, -2.5 gives
  // -3), but the text "2.5" is refused by ParseInt. Decimals and dates fall through to the error.
  if (auto i = std::get_if<int64_t>(&v)) return out = *i, Status::Ok();
  if (auto d = std::get_if<double>(&v)) return out = int64_t(std::llround(*d)), Status::Ok();
  if (auto b = std::get_if<bool>(&v)) return out = *b, Status::Ok();
  if (auto s = std::get_if<std::string>(&v)) return ParseInt(*s, out);
  if (IsNull(v)) return out = 0, Status::Ok();
  return BadNumber(ToText(v));
}

Status Convert(const Value& v, int& out) {
  int64_t wide = 0;
  if (auto s = Convert(v, wide); !s) return s;
  out = int(wide);
  return Status::Ok();
}

// Takes a Decimal, which the integer overload refuses, and refuses a bool, which that one takes.
Status Convert(const Value& v, double& out) {
  if (auto i = std::get_if<int64_t>(&v)) return out = double(*i), Status::Ok();
  if (auto d = std::get_if<double>(&v)) return out = *d, Status::Ok();
  if (auto s = std::get_if<std::string>(&v)) return ParseDouble(*s, out);
  if (auto d = std::get_if<Decimal>(&v)) return out = d->ToDouble(), Status::Ok();
  if (IsNull(v)) return out = 0, Status::Ok();
  return BadNumber(ToText(v));
}

// Never fails: null, unknown words and the kinds not tested here all read as false.
Status Convert(const Value& v, bool& out) {
  if (auto i = std::get_if<int64_t>(&v)) return out = *i != 0, Status::Ok();
  if (auto b = std::get_if<bool>(&v)) return out = *b, Status::Ok();
  if (auto s = std::get_if<std::string>(&v)) return out = TruthText(TrimSpace(*s)), Status::Ok();
  out = false;
  return Status::Ok();
}

Status Convert(const Value& v, std::string& out) {
  out = ToText(v);
  return Status::Ok();
}

// Kinds other than Decimal go through their text, so an integer cell 5 is parsed from "5". Null
// and blank text give the default Decimal instead of reaching Parse.
Status Convert(const Value& v, Decimal& out) {
  if (auto d = std::get_if<Decimal>(&v)) return out = *d, Status::Ok();
  if (IsNull(v)) return out = Decimal(), Status::Ok();
  std::string text = ToText(v);
  if (TrimSpace(text).empty()) return out = Decimal(), Status::Ok();
  auto d = Decimal::Parse(text);
  if (!d) return BadNumber(text);
  out = *d;
  return Status::Ok();
}

// Cell text is read with FromStored, the stored form, while form and JSON text go through parse. A
// date-time cell is cut to its date.
Status Convert(const Value& v, Date& out) {
  if (IsNull(v)) return out = Date(), Status::Ok();
  if (auto d = std::get_if<Date>(&v)) return out = *d, Status::Ok();
  if (auto d = std::get_if<Datetime>(&v)) return out = d->DatePart(), Status::Ok();
  auto s = std::get_if<std::string>(&v);
  if (!s) return Status::Error(datetime::kBadTimestamp);
  auto r = Date::FromStored(*s);
  if (!r) return r.status();
  out = *r;
  return Status::Ok();
}

// A Date cell is not widened to a time: only null, a Datetime or stored text is taken.
Status Convert(const Value& v, Datetime& out) {
  if (IsNull(v)) return out = Datetime(), Status::Ok();
  if (auto d = std::get_if<Datetime>(&v)) return out = *d, Status::Ok();
  auto s = std::get_if<std::string>(&v);
  if (!s) return Status::Error(datetime::kBadTimestamp);
  auto r = Datetime::FromStored(*s);
  if (!r) return r.status();
  out = *r;
  return Status::Ok();
}

// Form and query text.

Status FromText(const std::string& text, int64_t& out) { return ParseInt(text, out); }
// Wrapping the text as a Value reuses the cell rules, so blank text is 0 here as well.
Status FromText(const std::string& text, int& out) { return Convert(Value(text), out); }
Status FromText(const std::string& text, double& out) { return ParseDouble(text, out); }
// The words of a boolean; an empty text is false, any other text an error.
Status FromText(const std::string& text, bool& out) {
  // Trimming comes first, so " true " is true and text of spaces alone matches the empty word
  // below.
  std::string_view word = TrimSpace(text);
  if (TruthText(word)) return out = true, Status::Ok();
  // Listing the false words is what makes this stricter than Convert: "yes" is false in a cell but
  // an error in a form.
  for (std::string_view no : {"", "0", "f", "F", "FALSE", "false", "False"})
    if (word == no) return out = false, Status::Ok();
  return Status::Error("无效的布尔值：" + text);
}
Status FromText(const std::string& text, std::string& out) { return out = text, Status::Ok(); }
Status FromText(const std::string& text, Decimal& out) { return Convert(Value(text), out); }

// `out` is written only after a successful parse, so a refused text leaves the record's date as it
// was.
Status FromText(const std::string& text, Date& out) {
  auto r = Date::parse(TrimSpace(text));
  if (!r) return r.status();
  out = *r;
  return Status::Ok();
}

Status FromText(const std::string& text, Datetime& out) {
  auto r = Datetime::parse(TrimSpace(text));
  if (!r) return r.status();
  out = *r;
  return Status::Ok();
}

// JSON out.

json ToJsonValue(int64_t v) { return v; }
json ToJsonValue(int v) { return v; }
// JSON has no number for NaN or infinity, so they go out as null.
json ToJsonValue(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }
json ToJsonValue(bool v) { return v; }
json ToJsonValue(const std::string& v) { return v; }
json ToJsonValue(const Decimal& v) { return v.ToString(); }
json ToJsonValue(const Date& v) { return v.IsZero() ? json(nullptr) : json(v.Format()); }
json ToJsonValue(const Datetime& v) { return v.IsZero() ? json(nullptr) : json(v.Format()); }

// JSON in.

static Status WrongKind(const json& j, std::string_view want) {
  return Status::Error("无法将 " + j.dump() + " 转换为" + std::string(want));
}

// A float is taken only when it is whole: 3.0 gives 3 and 3.5 is refused. Text follows ParseInt,
// so "" gives 0.
Status FromJsonValue(const json& j, int64_t& out) {
  if (j.is_number_integer()) return out = j.get<int64_t>(), Status::Ok();
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Infinity equals its own floor, so the isfinite test is needed too: casting it to an integer
    // would be undefined.
    if (d != std::floor(d) || !std::isfinite(d)) return WrongKind(j, "整数");
    return out = int64_t(d), Status::Ok();
  }
  if (j.is_string()) return ParseInt(j.get_ref<const std::string&>(), out);
  return WrongKind(j, "整数");
}

Status FromJsonValue(const json& j, int& out) {
  int64_t wide = 0;
  if (auto s = FromJsonValue(j, wide); !s) return s;
  out = int(wide);
  return Status::Ok();
}

Status FromJsonValue(const json& j, double& out) {
  if (j.is_number()) return out = j.get<double>(), Status::Ok();
  if (j.is_string()) return ParseDouble(j.get_ref<const std::string&>(), out);
  return WrongKind(j, "数字");
}

// Text is compared without trimming, and a word outside TruthText's list is false, not an error as
// in FromText. Floats are refused, even 1.0.
Status FromJsonValue(const json& j, bool& out) {
  if (j.is_boolean()) return out = j.get<bool>(), Status::Ok();
  if (j.is_number_integer()) return out = j.get<int64_t>() != 0, Status::Ok();
  if (j.is_string()) return out = TruthText(j.get_ref<const std::string&>()), Status::Ok();
  return WrongKind(j, "布尔值");
}

// Numbers and booleans are stored in their JSON spelling, so 5 becomes "5" and true becomes
// "true"; null, arrays and objects are refused.
Status FromJsonValue(const json& j, std::string& out) {
  if (j.is_string()) return out = j.get<std::string>(), Status::Ok();
  if (j.is_number() || j.is_boolean()) return out = j.dump(), Status::Ok();
  return WrongKind(j, "文本");
}

// The reader's own status is passed on unchanged; FromJson relies on that wording for decimals.
Status FromJsonValue(const json& j, Decimal& out) {
  auto r = DecimalFromJson(j);
  if (!r) return r.status();
  out = *r;
  return Status::Ok();
}

Status FromJsonValue(const json& j, Date& out) {
  if (!j.is_string()) return WrongKind(j, "日期");
  const auto& s = j.get_ref<const std::string&>();
  // Empty text is accepted but writes nothing, so it keeps the record's earlier date and doesn't
  // clear it.
  if (s.empty()) return Status::Ok();
  auto r = Date::parse(s);
  if (!r || r->IsZero()) return Status::Error("日期格式错误，应为 yyyy-mm-dd：" + s);
  out = *r;
  return Status::Ok();
}

Status FromJsonValue(const json& j, Datetime& out) {
  if (!j.is_string()) return WrongKind(j, "时间");
  const auto& s = j.get_ref<const std::string&>();
  if (s.empty()) return Status::Ok();
  auto plain = Datetime::parse(s);
  // The plain form counts only at exactly 19 characters and when it isn't the zero time. Text that
  // parse reads but that fails either test goes on to the RFC 3339 reader, whose status then
  // decides.
  if (plain && !plain->IsZero() && s.size() == 19) {
    out = *plain;
    return Status::Ok();
  }
  auto rfc = Datetime::ParseRfc3339(s);
  if (!rfc) return rfc.status();
  out = *rfc;
  return Status::Ok();
}

}  // namespace cv::dal::detail
