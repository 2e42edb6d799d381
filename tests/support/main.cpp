#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Every test sees the China time zone, whoever runs the binary.
int main(int argc, char** argv) {
  setenv("TZ", "Asia/Shanghai", 1);
  tzset();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
