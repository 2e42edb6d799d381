#include "framework/osutil/osutil.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace cv::osutil {

namespace {

cv::Status failure(const std::string& reason) { return cv::Status::Error("打开目录失败：" + reason); }

constexpr auto kOpenerWatch = std::chrono::milliseconds(1500);
constexpr auto kOpenerPoll = std::chrono::milliseconds(50);

}  // namespace

cv::Status OpenFolder(const std::string& path) {
  std::error_code ec;
  fs::path dir = fs::absolute(path, ec);
  if (ec) dir = path;

  fs::create_directories(dir, ec);
  if (ec) return failure("mkdir " + dir.string() + ": " + ec.message());

  if (auto started = OpenDocument(dir.string()); !started) return failure(started.message());
  return cv::Status::Ok();
}

cv::Status OpenDocument(const std::string& path) {
  // The path is handed over as one argument: no shell ever sees it. An absolute path
  // starts with "/", so xdg-open cannot mistake it for an option.
  std::string program = "xdg-open";
  std::string arg = path;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (err != 0) return cv::Status::Error("exec: " + program + ": " + std::strerror(err));

  // xdg-open gives up at once when the desktop has no program for the file; one that found
  // a program either returns or stays with it, so a quiet moment means it is opening.
  for (auto waited = std::chrono::milliseconds(0); waited < kOpenerWatch; waited += kOpenerPoll) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done < 0 && errno != EINTR) return cv::Status::Ok();
    if (done == pid) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return cv::Status::Ok();
      int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return cv::Status::Error("本机没有能打开它的程序（xdg-open 退出码 " + std::to_string(code) + "）");
    }
    std::this_thread::sleep_for(kOpenerPoll);
  }

  // Nobody waits for the program; this thread only reaps it so no zombie remains.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return cv::Status::Ok();
}

}  // namespace cv::osutil
