// The program: the desktop window when a display is there, else (or with --headless) the
// loopback listener alone, which then also serves the pages to a browser.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/application.h"
#include "config/config.h"

namespace {

bool Headless(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--headless") == 0) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(x11 && *x11) && !(wayland && *wayland);
}

int RunHeadless() {
  // Stop on the usual signals, then close the database cleanly.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  cv::app::Application app;
  if (auto s = app.Start(true); !s) {
    std::cerr << s.message() << std::endl;
    return 1;
  }
  std::cout << "槐屿合同管理系统（单机版）: http://127.0.0.1:3002/" << std::endl;
  int sig = 0;
  sigwait(&signals, &sig);
  app.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  cv::config::InitConfig();
  return RunHeadless();
}
