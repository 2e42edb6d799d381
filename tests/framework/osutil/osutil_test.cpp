#include "framework/osutil/osutil.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace cv::osutil {
namespace {

// Opening a folder that cannot be made reports it in the system's words and starts nothing.
TEST(OpenFolderTest, AFolderThatCannotBeMadeIsReported) {
  char tmpl[] = "/tmp/osutil_test.XXXXXX";
  fs::path root = mkdtemp(tmpl);
  std::ofstream(root / "file") << "x";
  auto status = OpenFolder((root / "file" / "sub").string());
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.message().rfind("打开目录失败：mkdir ", 0), 0u) << status.message();
  fs::remove_all(root);
}

}  // namespace
}  // namespace cv::osutil
