#pragma once
// The reply envelope: HTTP status 200 and one JSON object with "code", "msg" and every data
// key at the top level, keys in ascending order.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace cv::http {
class Context;
}

namespace cv::response {

class Response {
 public:
  int Status = 200;
  int Code = 200;
  std::string Msg;
  nlohmann::json Data = nlohmann::json::object();
  // Data members already written as JSON text (a page of rows), by key; a key is in Data
  // or here, never both.
  std::map<std::string, std::string> DataText;

  Response& SetStatus(int status) {
    Status = status;
    return *this;
  }
  Response& SetCode(int code) {
    Code = code;
    return *this;
  }
  Response& SetMsg(std::string msg) {
    Msg = std::move(msg);
    return *this;
  }
  // Stores value under key, replacing an earlier one; "code" and "msg" are ignored.
  Response& SetData(const std::string& key, nlohmann::json value);
  // "rows" := rows, "total" := total.
  Response& SetPageData(nlohmann::json rows, int64_t total);
  // The same with the rows given as the text of a JSON array.
  Response& SetPageText(std::string rowsJson, int64_t total);
  // Copies every entry but "code" and "msg".
  Response& SetDataMap(const nlohmann::json& map);

  // The body: {"code": Code, "msg": Msg, ...Data}.
  nlohmann::json Body() const;
  // Writes the envelope as the reply of the request.
  void Json(http::Context& ctx) const;
};

// code 200 "成功".
Response NewSuccess();
// code 500 "失败".
Response NewError();

}  // namespace cv::response
