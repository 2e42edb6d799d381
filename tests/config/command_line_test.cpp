#include "config/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace cv::config {
namespace {

TEST(CommandLineTest, OptionsAndRefusals) {
  auto none = ParseCommandLine({});
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->help || none->headless);
  EXPECT_EQ(none->port, 0);

  auto all = ParseCommandLine({"--headless", "--port", "4100", "--help"});
  ASSERT_TRUE(all.ok()) << all.error();
  EXPECT_TRUE(all->help && all->headless);
  EXPECT_EQ(all->port, 4100);

  struct Case {
    std::vector<std::string> args;
    std::string error;
  } refused[] = {
      {{"--bogus"}, "未知选项：--bogus"},
      {{"--headless", "extra"}, "未知选项：extra"},
      {{"--port"}, "缺少端口：--port"},
      {{"--port", "x"}, "端口无效：x"},
      {{"--port", "0"}, "端口无效：0"},
      {{"--port", "65536"}, "端口无效：65536"},
      {{"--port", "80x"}, "端口无效：80x"},
  };
  for (const auto& c : refused) {
    auto r = ParseCommandLine(c.args);
    ASSERT_FALSE(r.ok()) << c.error;
    EXPECT_EQ(r.error(), c.error);
  }
}

// The built program's exit status and its output (both streams).
std::pair<int, std::string> RunProgram(const std::string& args) {
  std::string command = "timeout 20 " CV_BUILD_DIR "/app/cvcontract " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 512> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(CommandLineTest, TheProgramPrintsItsUsageInsteadOfStarting) {
  auto [code, out] = RunProgram("--help");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, Usage("cvcontract"));

  std::tie(code, out) = RunProgram("--headless --bogus");
  EXPECT_EQ(code, 2);
  EXPECT_EQ(out, "未知选项：--bogus\n" + Usage("cvcontract"));
}

}  // namespace
}  // namespace cv::config
