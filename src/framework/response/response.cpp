/*
 * Builds the reply envelope from a JSON object of data members and a map of members already
 * serialized. The setters keep a key in one of the two stores, and Body merges both with the code
 * and message.
 */
#include "framework/response/response.h"

namespace cv::response {

Response& Response::SetData(const std::string& key, nlohmann::json value) {
  if (key == "code" || key == "msg") return *this;
  // Drops a text version of the key, which would otherwise override this value in Body.
  DataText.erase(key);
  Data[key] = std::move(value);
  return *this;
}

Response& Response::SetPageData(nlohmann::json rows, int64_t total) {
  SetData("rows", std::move(rows));
  return SetData("total", total);
}

Response& Response::SetPageText(std::string rowsJson, int64_t total) {
  Data.erase("rows");
  DataText["rows"] = std::move(rowsJson);
  return SetData("total", total);
}

Response& Response::SetDataMap(const nlohmann::json& map) {
  if (!map.is_object()) return *this;
  for (auto it = map.begin(); it != map.end(); ++it) SetData(it.key(), it.value());
  return *this;
}

nlohmann::json Response::Body() const {
  nlohmann::json body = {{"code", Code}, {"msg", Msg}};
  for (auto it = Data.begin(); it != Data.end(); ++it) body[it.key()] = it.value();
  // Text members are parsed back here, so malformed JSON throws.
  for (const auto& [key, text] : DataText) body[key] = nlohmann::json::parse(text);
  return body;
}

Response NewSuccess() {
  Response r;
  r.Msg = "成功";
  return r;
}

Response NewError() {
  Response r;
  r.Code = 500;
  r.Msg = "失败";
  return r;
}

}  // namespace cv::response
