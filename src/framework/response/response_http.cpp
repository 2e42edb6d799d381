#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/dal/record_json_text.h"
#include "framework/http/context.h"
#include "framework/response/response.h"

namespace cv::response {

namespace {

std::string Dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The text of Body(), written member by member so that the data (a page of rows) is not
// copied into a new object first, rows already written as text go in as they are, and the
// message (a refused import lists its rows) is written from where it lies. Members in key
// order; a data member named like one of the envelope's own wins, as it does in Body().
std::string BodyText(const Response& r) {
  if (!r.Data.is_object() && !r.Data.is_null()) return Dump(r.Body());
  struct Member {
    std::string_view key;
    const nlohmann::json* value = nullptr;  // dumped
    const std::string* text = nullptr;      // JSON text already
    const std::string* plain = nullptr;     // a text, written as a JSON string
  };
  const nlohmann::json code = r.Code;
  std::vector<Member> members;
  for (auto it = r.Data.begin(); it != r.Data.end(); ++it) members.push_back({it.key(), &it.value()});
  for (const auto& [key, text] : r.DataText) members.push_back({key, nullptr, &text});
  auto absent = [&](std::string_view key) {
    return std::none_of(members.begin(), members.end(), [key](const Member& m) { return m.key == key; });
  };
  if (absent("code")) members.push_back({"code", &code});
  if (absent("msg")) members.push_back({"msg", nullptr, nullptr, &r.Msg});
  std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.key < b.key; });
  size_t size = r.Msg.size() + 64;
  for (const auto& m : members) size += m.text ? m.text->size() : 0;
  std::string text = "{";
  text.reserve(size);  // long texts are not held twice while the body grows
  for (const auto& m : members) {
    if (text.size() > 1) text += ',';
    dal::detail::AppendJsonString(text, m.key);
    text += ':';
    if (m.text) {
      text += *m.text;
    } else if (m.plain) {
      dal::detail::AppendJsonString(text, *m.plain);
    } else {
      text += Dump(*m.value);
    }
  }
  text += '}';
  return text;
}

}  // namespace

void Response::Json(http::Context& ctx) const { ctx.Data(Status, "application/json; charset=utf-8", BodyText(*this)); }

}  // namespace cv::response
