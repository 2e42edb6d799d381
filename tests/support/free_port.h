#pragma once
// A loopback port that nothing listens on at the moment of asking, for a program a test starts.
namespace cv::testing {

int FreePort();

}  // namespace cv::testing
