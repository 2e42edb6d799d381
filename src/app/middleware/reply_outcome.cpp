/*
 * Reads the outcome back out of a reply body, tolerating bodies that are not JSON.
 */
#include "app/middleware/reply_outcome.h"

#include <nlohmann/json.hpp>

namespace cv::middleware {

ReplyOutcome ParseReplyOutcome(const std::string& body) {
  ReplyOutcome outcome;
  // With exceptions off, bad JSON gives a discarded value, which is_object() then turns away.
  auto j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_object()) return outcome;
  if (auto code = j.find("code"); code != j.end() && code->is_number_integer()) outcome.code = code->get<int>();
  if (auto msg = j.find("msg"); msg != j.end() && msg->is_string()) outcome.msg = msg->get<std::string>();
  return outcome;
}

}  // namespace cv::middleware
