#pragma once
// One HTTP exchange as the engine sees it, free of any transport: the loopback listener
// and the desktop shell both turn their requests into these and send the replies back.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/http/byte_range.h"

namespace cv::http {

struct Header {
  std::string name;
  std::string value;
};

struct Request {
  std::string method;  // "GET", "POST", ...
  std::string target;  // path and query as received: "/api/x?a=1"
  std::vector<Header> headers{};
  std::string body{};
  std::string remoteAddr{};  // the peer's address; forwarding headers are never trusted

  // First header of that name, compared without regard to case; empty when absent.
  std::string HeaderValue(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::vector<Header> headers;
  std::string body;
  // When set, the body is this file's content instead of `body` (large downloads stream
  // from disk); the transport deletes the file after sending when `deleteFileAfter`.
  std::string bodyFile;
  bool deleteFileAfter = false;
  // Only this part of `bodyFile` is sent (a range request answered 206); all of it when unset.
  std::optional<ByteRange> bodyFileRange;

  // Replaces every header of that name (without regard to case) with one of this value.
  void SetHeader(std::string name, std::string value);
  // Removes every header of that name; nothing happens when there is none.
  void RemoveHeader(std::string_view name);
  std::string HeaderValue(std::string_view name) const;
};

// The body of the engine's standard not-found reply.
inline constexpr std::string_view kNotFoundBody = "404 page not found";

}  // namespace cv::http
