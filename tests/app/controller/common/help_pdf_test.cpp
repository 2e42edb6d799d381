// The help button opens the help document that the build lays beside the program: the real
// program, headless, with a stand-in for the desktop's opener that records what it was given.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/free_port.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kProgramDir = CV_BUILD_DIR "/app";

TEST(HelpPdfTest, TheBuildLaysAReadablePdfBesideTheProgram) {
  fs::path help = kProgramDir / "help.pdf";
  ASSERT_TRUE(fs::exists(kProgramDir / "cvcontract"));
  ASSERT_TRUE(fs::exists(help));
  // pdfinfo prints "Pages:" only for a file it can open as a PDF, so an empty document fails here.
  EXPECT_NE(cv::testing::OutputOf("pdfinfo '" + help.string() + "'").find("Pages:"), std::string::npos);
  // The "-" sends the text to standard output. Finding the headings shows that the Chinese text
  // can be extracted and not only drawn.
  std::string text = cv::testing::OutputOf("pdftotext '" + help.string() + "' -");
  for (const char* heading : {"使用说明", "启动", "登录", "用户与角色", "日志", "系统设置", "即将提供的功能"})
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
}

TEST(HelpPdfTest, TheHelpButtonOpensIt) {
  cv::testing::TempDir dir;
  // The program as the build lays it: its file with the help document beside it.
  fs::copy_file(kProgramDir / "cvcontract", dir.path() / "cvcontract");
  fs::create_symlink(kProgramDir / "help.pdf", dir.path() / "help.pdf");
  dir.CopySeedDb();
  fs::path opened = dir.path() / "opened";
  // printf adds no line end, so the file holds exactly the first argument.
  dir.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.string() + "'\n");
  fs::permissions(dir.path() / "bin/xdg-open", fs::perms::owner_all);

  int port = cv::testing::FreePort();
  // The script's folder comes first on PATH, so it is found before an installed xdg-open. The
  // program writes to the log file, which leaves the process id as the text that std::stoi reads.
  std::string start = "cd '" + dir.path().string() + "' && PATH='" + (dir.path() / "bin").string() +
                      "':\"$PATH\" DISPLAY= WAYLAND_DISPLAY= ./cvcontract --headless --port " + std::to_string(port) +
                      " > log 2>&1 & echo $!";
  // Sends the signal however the test ends, a failed ASSERT included, and before `dir` is
  // destroyed, since locals go in reverse order.
  struct Stop {
    pid_t pid;
    ~Stop() { kill(pid, SIGTERM); }
  } program{std::stoi(cv::testing::OutputOf(start))};
  httplib::Client client("127.0.0.1", port);
  json login;
  // Waits for the server to start: a try without a reply sleeps 100 ms, about 30 seconds in all.
  for (int i = 0; i < 300 && login.is_null(); ++i) {
    auto reply = client.Post("/api/login", R"({"username":"admin","password":"admin123","code":"","uuid":""})",
                             "application/json");
    if (reply) login = json::parse(reply->body, nullptr, false);
    else std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(login.value("code", 0), 200) << login;
  auto reply =
      client.Get("/api/common/openHelpPdf", {{"Authorization", "Bearer " + login["token"].get<std::string>()}});
  ASSERT_TRUE(reply);
  EXPECT_EQ(json::parse(reply->body), json::parse(R"({"code":200,"msg":"success"})"));

  std::string path;
  // The opener is a separate process and may write after the reply came; a missing or empty file
  // is read again, for up to 2 seconds (200 times 10 ms).
  for (int i = 0; i < 200 && path.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(opened);
    path.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(path, (dir.path() / "help.pdf").string());
  EXPECT_EQ(fs::canonical(path), fs::canonical(kProgramDir / "help.pdf"));
}

}  // namespace
