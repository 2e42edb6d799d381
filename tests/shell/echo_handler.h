#pragma once
// A tiny stand-in for the HTTP engine: enough routes to see requests arrive in-process.
#include <mutex>

#include "framework/http/message.h"

namespace cv::shell::test {

struct EchoHandler {
  std::string downloadPath;  // the file "/api/file" answers and has deleted after sending
  std::string keptPath;      // the file "/api/kept" sends as the engine sends kept files

  // "/api/echo": a JSON summary of the request; "/api/file": `downloadPath`'s content;
  // "/api/kept": `keptPath` through the engine's file reply (ranges, conditions); anything
  // else: 404 "no route: <target>".
  cv::http::Response operator()(cv::http::Request request);

  // The last request "/api/echo" saw, and whether it ran off the main thread.
  cv::http::Request last();
  bool lastOffMain();

  std::mutex mu;
  cv::http::Request lastRequest;
  bool offMain = false;
};

}  // namespace cv::shell::test
