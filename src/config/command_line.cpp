/*
 * Reads the arguments from left to right into one set of options and stops at the first error.
 * "--help" does not end the reading, so an unknown option after it is still refused, and of
 * several "--port" options the last one counts.
 */
#include "config/command_line.h"

#include <charconv>

namespace cv::config {

std::string Usage(const std::string& program) {
  return "用法：" + program +
         " [选项]\n"
         "  --headless   不打开窗口，只在 127.0.0.1 上提供网页和接口（没有显示器时也是如此）\n"
         "  --port N     无窗口运行时监听的端口（默认 3002）\n"
         "  --help       显示本说明并退出\n";
}

static Result<int> Port(const std::string& text) {
  int port = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // from_chars stops quietly at the first non-digit, so "80a" is caught by comparing end with the
  // end of the text.
  if (ec != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
    return Status::Error("端口无效：" + text);
  return port;
}

Result<CommandLine> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--port") {
      if (i + 1 == args.size()) return Status::Error("缺少端口：--port");
      // Consumes the value as well, so the loop does not read it as an option.
      auto port = Port(args[++i]);
      if (!port) return port.status();
      options.port = *port;
    } else {
      return Status::Error("未知选项：" + arg);
    }
  }
  return options;
}

}  // namespace cv::config
