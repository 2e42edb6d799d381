/*
 * Checks how a stored upload path becomes a path on disk, and that one leading out of its folder
 * gives an error instead. The configuration is pointed at a temporary root that holds a secret
 * file as the target of the escapes.
 */
#include "common/upload/build_upload_file_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/config.h"
#include "support/temp_dir.h"

namespace cv::upload {
namespace {

namespace fs = std::filesystem;

TEST(BuildUploadFilePathTest, StoredPathsMapIntoTheirFolderAndNeverOut) {
  testing::TempDir dir;
  config::InitConfigAt(dir.path().string());
  dir.Write("secret.txt", "secret");
  fs::create_directory_symlink(dir.path(), dir.path() / "upFiles" / "out");
  // The temporary folder may itself sit behind a link, so the expected paths start from the
  // resolved root.
  const fs::path root = fs::canonical(dir.path());
  const fs::path up = root / "upFiles";
  struct Case {
    std::string stored;
    fs::path expected;
  } cases[] = {
      {"upFiles/avatar/a.png", up / "avatar/a.png"},
      {"/upFiles/avatar/a.png", up / "avatar/a.png"},
      {"upFiles\\avatar\\a.png", up / "avatar/a.png"},
      {"upFiles", up},
      {"upFiles/", up},
      {"tempPic", root / "tempPic"},
      {"tempPic/x.png", root / "tempPic/x.png"},
      {"tempPicx/y.png", up / "tempPicx/y.png"},
      {"avatar/b.png", up / "avatar/b.png"},  // naming neither folder: the upload folder
  };
  for (const auto& c : cases) {
    auto path = BuildUploadFilePath(c.stored);
    ASSERT_TRUE(path) << c.stored;
    EXPECT_EQ(*path, c.expected) << c.stored;
  }
  for (std::string stored :
       {"upFiles/../secret.txt", "tempPic/..\\secret.txt", "upFiles/out/secret.txt", "//etc/passwd"}) {
    auto path = BuildUploadFilePath(stored);
    ASSERT_FALSE(path.ok()) << stored;
    EXPECT_EQ(path.error(), "非法文件路径");
  }
}

}  // namespace
}  // namespace cv::upload
