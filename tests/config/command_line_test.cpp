/*
 * Checks ParseCommandLine directly, then runs the built program to see its output and exit status.
 * A bad argument yields an error that names it, which the program prints above its usage before
 * leaving with status 2.
 */
#include "config/command_line.h"

#include <gtest/gtest.h>

#include "support/run_command.h"

namespace cv::config {
namespace {

TEST(CommandLineTest, OptionsAndRefusals) {
  auto none = ParseCommandLine({});
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->help || none->headless);
  // Zero stands for no port given, and "--port 0" is refused below, so the two cannot be confused.
  EXPECT_EQ(none->port, 0);

  auto all = ParseCommandLine({"--headless", "--port", "4100", "--help"});
  ASSERT_TRUE(all.ok()) << all.error();
  EXPECT_TRUE(all->help && all->headless);
  EXPECT_EQ(all->port, 4100);

  struct Case {
    std::vector<std::string> args;
    std::string error;
  } refused[] = {
      {{"--bogus"}, "未知选项：--bogus"},   {{"--headless", "extra"}, "未知选项：extra"},
      {{"--port"}, "缺少端口：--port"},     {{"--port", "x"}, "端口无效：x"},
      {{"--port", "0"}, "端口无效：0"},     {{"--port", "65536"}, "端口无效：65536"},
      {{"--port", "80x"}, "端口无效：80x"},
  };
  for (const auto& c : refused) {
    auto r = ParseCommandLine(c.args);
    ASSERT_FALSE(r.ok()) << c.error;
    EXPECT_EQ(r.error(), c.error);
  }
}

// The built program's exit status and its output (both streams).
testing::CommandOutput RunProgram(const std::string& args) {
  // The time limit ends a program that starts up instead of printing, so the test fails rather
  // than hangs. The arguments go into the command unquoted and are split at spaces.
  return testing::RunCommand("timeout 20 " CV_BUILD_DIR "/app/cvcontract " + args + " 2>&1");
}

TEST(CommandLineTest, TheProgramPrintsItsUsageInsteadOfStarting) {
  auto help = RunProgram("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, Usage("cvcontract"));

  auto refused = RunProgram("--headless --bogus");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "未知选项：--bogus\n" + Usage("cvcontract"));
}

}  // namespace
}  // namespace cv::config
