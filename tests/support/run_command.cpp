/*
 * Runs a command through the shell with popen and gathers its standard output until the pipe
 * closes.
 */
#include "support/run_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace cv::testing {

CommandOutput RunCommand(const std::string& command) {
  CommandOutput result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) result.out.append(buffer.data(), n);
  int status = pclose(pipe);
  // A command ended by a signal has no exit status and yields -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string OutputOf(const std::string& command) {
  auto run = RunCommand(command);
  // ADD_FAILURE does not stop the test, so the caller still receives the output.
  if (run.status != 0) ADD_FAILURE() << command << ": exit status " << run.status;
  return run.out;
}

}  // namespace cv::testing
