#include "framework/response/response.h"

namespace cv::response {

Response& Response::SetData(const std::string& key, nlohmann::json value) {
  if (key != "code" && key != "msg") Data[key] = std::move(value);
  return *this;
}

Response& Response::SetPageData(nlohmann::json rows, int64_t total) {
  Data["rows"] = std::move(rows);
  Data["total"] = total;
  return *this;
}

Response& Response::SetDataMap(const nlohmann::json& map) {
  if (!map.is_object()) return *this;
  for (auto it = map.begin(); it != map.end(); ++it) SetData(it.key(), it.value());
  return *this;
}

nlohmann::json Response::Body() const {
  nlohmann::json body = {{"code", Code}, {"msg", Msg}};
  for (auto it = Data.begin(); it != Data.end(); ++it) body[it.key()] = it.value();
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
