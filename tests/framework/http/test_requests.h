/*
 * Builds requests in memory, so a test needs no socket. MultipartBody and kMultipartType share the
 * boundary XyZ and must change together.
 */
#pragma once
// Requests for tests that call Engine::Handle directly.
#include <string>
#include <utility>
#include <vector>

#include "framework/http/message.h"

namespace cv::http::testing {

inline Request MakeRequest(std::string method, std::string target, std::string body = "",
                           std::vector<Header> headers = {}) {
  Request request;
  request.method = std::move(method);
  request.target = std::move(target);
  request.body = std::move(body);
  request.headers = std::move(headers);
  // Loopback for each request; a test that needs another client changes it on the result.
  request.remoteAddr = "127.0.0.1";
  return request;
}

// A multipart/form-data body with the boundary "XyZ": one text field and one file.
inline std::string MultipartBody(const std::string& field, const std::string& value, const std::string& fileField,
                                 const std::string& fileName, const std::string& content) {
  // The strings go in unescaped, so a quote in a name would end the header value early. The file
  // part is declared image/png whatever its name.
  return "--XyZ\r\nContent-Disposition: form-data; name=\"" + field + "\"\r\n\r\n" + value +
         "\r\n--XyZ\r\nContent-Disposition: form-data; name=\"" + fileField + "\"; filename=\"" + fileName +
         "\"\r\nContent-Type: image/png\r\n\r\n" + content + "\r\n--XyZ--\r\n";
}

inline const Header kMultipartType{"Content-Type", "multipart/form-data; boundary=XyZ"};

}  // namespace cv::http::testing
