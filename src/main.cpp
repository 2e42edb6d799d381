// The program: the desktop window when a display is there, else (or with --headless) the
// loopback listener alone, which then also serves the pages to a browser.
#include <malloc.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/application.h"
#include "config/command_line.h"
#include "config/config.h"
#include "framework/http/engine.h"
#include "framework/http/origins.h"
#include "framework/splash/splash.h"
#include "shell/desktop.h"
#include "shell/message_dialog.h"

namespace {

bool Headless(const cv::config::CommandLine& options) {
  if (options.headless) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(x11 && *x11) && !(wayland && *wayland);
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
    if (auto s = app.Start(false, cv::http::kLoopbackPort, [](const char* text) { cv::splash::Update(text); }); !s) {
      // No database, or the port is taken (the pages would send their calls, and the
      // password, to whoever holds it).
      std::cerr << s.message() << std::endl;
      cv::shell::ShowErrorDialog("错误", s.message());
      return s;
    }
    return cv::shell::RequestHandler([&app](const cv::http::Request& request) { return app.engine().Handle(request); });
  };
  start.shutdown = [&app] { app.Stop(); };
  return cv::shell::RunDesktop(start);
}

}  // namespace

int main(int argc, char** argv) {
  // Two heaps for all threads: with one per worker thread (glibc's default) each kept the
  // memory its requests had freed, and resident memory grew with the number of workers.
  mallopt(M_ARENA_MAX, 2);
  auto options = cv::config::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "cvcontract";
  if (!options) {
    std::cerr << options.error() << "\n" << cv::config::Usage(program);
    return 2;
  }
  if (options->help) {
    std::cout << cv::config::Usage(program);
    return 0;
  }
  cv::config::InitConfig();
  if (!Headless(*options) && cv::shell::HasDisplay()) return RunDesktop();
  // "--port N" moves the headless listener (tests run several programs side by side); the
  // desktop program always uses 3002, where its pages send their calls.
  return RunHeadless(options->port ? options->port : cv::http::kLoopbackPort);
}
