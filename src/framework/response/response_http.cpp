#include <nlohmann/json.hpp>

#include "framework/http/context.h"
#include "framework/response/response.h"

namespace cv::response {

namespace {

std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The text of Body(), written member by member so that the data (a page of rows) is not
// copied into a new object first. Both lists are in key order; a data member named like
// one of the envelope's own wins, as it does in Body().
std::string BodyText(const Response& r) {
  if (!r.Data.is_object()) return Dump(r.Body());
  const std::pair<std::string, nlohmann::json> own[] = {{"code", r.Code}, {"msg", r.Msg}};
  std::string text = "{";
  auto member = [&](const std::string& key, const nlohmann::json& value) {
    if (text.size() > 1) text += ',';
    text += Dump(key);
    text += ':';
    text += Dump(value);
  };
  size_t next = 0;
  for (auto it = r.Data.begin(); it != r.Data.end(); ++it) {
    for (; next < std::size(own) && own[next].first <= it.key(); ++next)
      if (own[next].first != it.key()) member(own[next].first, own[next].second);
    member(it.key(), it.value());
  }
  for (; next < std::size(own); ++next) member(own[next].first, own[next].second);
  return text + "}";
}

}  // namespace

void Response::Json(http::Context& ctx) const { ctx.Data(Status, "application/json; charset=utf-8", BodyText(*this)); }

}  // namespace cv::response
