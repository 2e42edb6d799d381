#pragma once
// The engine served as plain HTTP on 127.0.0.1, for the pages when the shell sends calls
// there and for a browser in headless mode.
#include <chrono>
#include <cstddef>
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
  // The whole request head must arrive within this, however it trickles in.
  std::chrono::milliseconds headTimeout{10'000};
  // The whole body must arrive within this (uploads of the largest allowed body included).
  std::chrono::milliseconds bodyTimeout{60'000};
  // And at this pace: a connection whose body brings fewer than minBodyBytes in a
  // rateWindow is closed.
  std::size_t minBodyBytes = 1024;
  // Also the span over which the bytes each connection received lately are counted.
  std::chrono::milliseconds rateWindow{5'000};
  // A kept-alive connection waiting for its next request is closed after this.
  std::chrono::milliseconds idleTimeout{30'000};
  std::chrono::milliseconds writeTimeout{30'000};
  // Connections open at once. When all are open, the one that has received the fewest
  // bytes lately of those still reading (idle between requests, in a head or in a body) is
  // closed to make room for a new one; one whose request is being handled or whose reply is
  // being written is never closed for it. When every one is busy so, the new one is closed
  // at once.
  std::size_t maxConnections = 512;
  // Threads that run Engine::Handle; 0 takes the number of processors (at least 4).
  unsigned workers = 0;
};

// Turns each request into a Request, answers it with Engine::Handle and sends the Response
// back, streaming file bodies from disk. Connections are served by one event thread: a slow
// or idle connection holds no worker, only its place among maxConnections. Requests are
// refused with 403, their body unread, unless their Host is 127.0.0.1:PORT or
// localhost:PORT (another site must not reach the listener through a name of its own);
// bodies over the engine's BodyCapFor answer 413 unread; a request without Content-Length or Transfer-Encoding has an
// empty body. Every reply leaves in one write (header and body together, TCP_NODELAY).
class LoopbackServer {
 public:
  // `engine` must outlive the server and be fully registered before Start.
  LoopbackServer(Engine& engine, LoopbackOptions options);
  ~LoopbackServer();  // stops the server
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Binds 127.0.0.1 on the port and serves on threads of its own. Returns an error, with
  // nothing served, when the port cannot be bound (taken by anyone, or no right) or when
  // Start was called before (a server starts once).
  Status Start();
  // Stops accepting, lets running requests finish, closes every connection and joins the
  // threads; nothing happens when the server is not running.
  void Stop();
  // The bound port (the chosen one when the options asked for 0); 0 before Start.
  int port() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cv::http
