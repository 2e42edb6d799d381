/*
 * Sets up the configuration in a temporary folder and checks the paths derived from it.
 * InitConfigAt has to run first, since relative paths resolve against the base it is given.
 */
#include "config/config.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace cv::config {

TEST(ConfigTest, PathsResolveAgainstTheBaseDirectoryAndFoldersAreMade) {
  testing::TempDir dir;
  InitConfigAt(dir.path().string());
  const auto& c = AppConfig();
  EXPECT_EQ(c.Sqlite.Path, dir / "cvcontract.db");
  EXPECT_EQ(c.Cvsoft.UpFilesPath, dir / "upFiles");
  EXPECT_TRUE(std::filesystem::is_directory(c.Cvsoft.UpFilesPath));
  EXPECT_TRUE(std::filesystem::is_directory(c.Cvsoft.TempPicPath));
  EXPECT_EQ(resolvePath("/a/b/../c"), "/a/c");
  EXPECT_EQ(resolvePath("x\\y"), dir / "x/y");
  // An empty path stays empty instead of turning into the base folder.
  EXPECT_EQ(resolvePath(""), "");
}

}  // namespace cv::config
