// The program: the desktop window when a display is there, else (or with --headless) the
// loopback listener alone, which then also serves the pages to a browser.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/application.h"
#include "config/config.h"
#include "framework/http/engine.h"
#include "framework/http/origins.h"
#include "framework/splash/splash.h"
#include "shell/desktop.h"
#include "shell/message_dialog.h"

namespace {

bool Headless(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--headless") == 0) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(x11 && *x11) && !(wayland && *wayland);
}

// "--port N" moves the headless listener (tests run several programs side by side); the
// desktop program always uses 3002, where its pages send their calls.
int HeadlessPort(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--port") == 0) return std::atoi(argv[i + 1]);
  return cv::http::kLoopbackPort;
}

int RunHeadless(int port) {
  // Stop on the usual signals, then close the database cleanly.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  cv::app::Application app;
  if (auto s = app.Start(true, port); !s) {
    std::cerr << s.message() << std::endl;
    return 1;
  }
  std::cout << "槐屿合同管理系统（单机版）: http://127.0.0.1:" << port << "/" << std::endl;
  int sig = 0;
  sigwait(&signals, &sig);
  app.Stop();
  return 0;
}

// One copy per desktop, the splash while the database, engine and listener start, then
// the window until the user quits.
int RunDesktop() {
  cv::app::Application app;
  cv::shell::DesktopStart start;
  start.prepare = [&app](const cv::shell::StatusFn&) -> cv::Result<cv::shell::RequestHandler> {
    if (auto s = app.Start(false, cv::http::kLoopbackPort, [](const char* text) { cv::splash::Update(text); });
        !s) {
      // No database, or the port is taken (the pages would send their calls, and the
      // password, to whoever holds it).
      std::cerr << s.message() << std::endl;
      cv::shell::ShowErrorDialog("错误", s.message());
      return s;
    }
    return cv::shell::RequestHandler(
        [&app](cv::http::Request request) { return app.engine().Handle(std::move(request)); });
  };
  start.shutdown = [&app] { app.Stop(); };
  return cv::shell::RunDesktop(std::move(start));
}

}  // namespace

int main(int argc, char** argv) {
  cv::config::InitConfig();
  if (!Headless(argc, argv) && cv::shell::HasDisplay()) return RunDesktop();
  return RunHeadless(HeadlessPort(argc, argv));
}
