#pragma once
// The program's options: "--headless", "--port N" and "--help"; nothing else is accepted.
#include <string>
#include <vector>

#include "framework/result.h"

namespace cv::config {

struct CommandLine {
  bool help = false;      // print the usage and stop
  bool headless = false;  // no window, even with a display
  int port = 0;           // the headless listener's port; 0: the built-in one
};

// The usage text printed by "--help" and after a refused option.
std::string Usage(const std::string& program);

// The options of `args` (without the program name). Errors: "未知选项：<arg>" for anything
// else, "缺少端口：--port" when no value follows, "端口无效：<value>" outside 1-65535.
Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args);

}  // namespace cv::config
