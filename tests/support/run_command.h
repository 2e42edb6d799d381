#pragma once
// A shell command run to its end, for tests of the built program and the scripts.
#include <string>

namespace cv::testing {

struct CommandOutput {
  int status = -1;  // the exit status; -1 when it did not exit
  std::string out;  // what it wrote to its standard output
};

CommandOutput RunCommand(const std::string& command);

// The standard output of a command that must succeed; a failure fails the test.
std::string OutputOf(const std::string& command);

}  // namespace cv::testing
