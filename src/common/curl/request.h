#pragma once
// The request helper: one outgoing HTTP GET or POST with headers, query or body, cut off
// by the client's time limit and an optional deadline; the reply body comes back as text.
#include <chrono>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/result.h"

namespace cv::curl {

using Clock = std::chrono::steady_clock;
using TextMap = std::map<std::string, std::string>;

struct RequestOptions {
  std::string Url;                         // full http or https address; GET merges Query into it
  std::string Method;                      // "post" in any case selects POST; anything else, empty too, GET
  TextMap Headers;                         // names are sent in canonical form ("user-agent" as "User-Agent")
  TextMap Query;                           // GET only: each replaces a parameter of that name in Url
  std::optional<nlohmann::json> JsonBody;  // POST only: the body as JSON
  std::optional<TextMap> Form;             // POST only: the body as a urlencoded form
  std::string RawBody;                     // POST only: the body as given
  // The deadline the request is bound to: it is cut off then, and not sent when past.
  std::optional<Clock::time_point> Context;
};

class Request {
 public:
  // `timeout` covers one whole request: connect, send and reply.
  explicit Request(std::chrono::milliseconds timeout) : timeout_(timeout) {}

  // Sends the request and returns the whole reply body, whatever the HTTP status. A POST
  // body is RawBody when set, else Form when given, else JsonBody; no Content-Type is
  // added. Errors: an address that cannot be parsed or is not http(s), a header with a
  // line break, no connection, the time limit or the deadline passed, a broken reply.
  Result<std::string> Send(const RequestOptions& options) const;

 private:
  std::chrono::milliseconds timeout_;
};

// A Request whose client cuts each request off after `timeout`.
Request NewClient(std::chrono::milliseconds timeout);

}  // namespace cv::curl
