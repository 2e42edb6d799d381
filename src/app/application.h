#pragma once
// Start-up work shared by the desktop program and the headless one: the database, the
// engine with every route, and the loopback listener.
#include <memory>

#include "framework/http/origins.h"

#include "framework/result.h"

namespace cv::http {
class Engine;
class LoopbackServer;
}  // namespace cv::http

namespace cv::service::files {
class TempUploadCleaner;
}  // namespace cv::service::files

namespace cv::app {

class Application {
 public:
  Application();
  ~Application();

  // Opens the configured database, builds the engine, starts the backup schedule, the daily
  // clean-up of abandoned uploads and the listener on 127.0.0.1:`port`. `headless` makes
  // the listener answer the embedded pages too. A database that cannot be opened, or a
  // port that cannot be bound, is an error: the pages send their calls there, and another
  // holder would read them. `onStatus` is told each step's text as it begins.
  Status Start(bool headless, int port, void (*onStatus)(const char*) = nullptr);

  // Stops the listener, the clean-up and the backup schedule, waits for the queued
  // login-log rows and closes the database.
  void Stop();

  cv::http::Engine& engine() { return *engine_; }

 private:
  std::unique_ptr<cv::http::Engine> engine_;
  std::unique_ptr<cv::http::LoopbackServer> loopback_;
  std::unique_ptr<service::files::TempUploadCleaner> tempUploadCleaner_;
};

// Every route, middleware and folder registered on `engine`, in start-up order; pages of
// the loopback listener on `loopbackPort` are the own origin besides the shell's.
void BuildEngine(cv::http::Engine& engine, int loopbackPort = cv::http::kLoopbackPort);

}  // namespace cv::app
