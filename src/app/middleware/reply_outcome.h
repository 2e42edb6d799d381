#pragma once
// What a handler's reply said, read back from the copy of its body.
#include <string>

namespace cv::middleware {

struct ReplyOutcome {
  int code = 0;  // 0 when the body is not an envelope
  std::string msg;
};

// The "code" and "msg" of a JSON envelope; a body that does not parse gives code 0 and
// an empty msg.
ReplyOutcome ParseReplyOutcome(const std::string& body);

}  // namespace cv::middleware
