#pragma once
// The engine served as plain HTTP on 127.0.0.1, for the pages when the shell sends calls
// there and for a browser in headless mode.
#include <chrono>
#include <memory>

#include "framework/http/origins.h"
#include "framework/result.h"

namespace cv::http {

class Engine;

struct LoopbackOptions {
  int port = kLoopbackPort;  // 0 picks a free port (tests)
  // Also answer GET and HEAD of the embedded pages ("/" and every embedded file), as the
  // desktop shell does, ahead of the engine.
  bool headless = false;
  std::chrono::seconds readTimeout{30};
  std::chrono::seconds writeTimeout{30};
};

// Turns each request into a Request, answers it with Engine::Handle and sends the Response
// back, streaming file bodies from disk. Requests are refused with 403 unless their Host
// is 127.0.0.1:PORT or localhost:PORT (another site must not reach the listener through a
// name of its own); bodies over the engine's MaxBodyBytes answer 413.
class LoopbackServer {
 public:
  // `engine` must outlive the server and be fully registered before Start.
  LoopbackServer(Engine& engine, LoopbackOptions options);
  ~LoopbackServer();  // stops the server
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Binds 127.0.0.1 on the port and serves on a thread of its own. Returns an error, with
  // nothing served, when the port cannot be bound (taken by anyone, or no right) or when
  // Start was called before (a server starts once).
  Status Start();
  // Stops accepting, lets running requests finish and joins the thread; nothing happens
  // when the server is not running.
  void Stop();
  // The bound port (the chosen one when the options asked for 0); 0 before Start.
  int port() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cv::http
