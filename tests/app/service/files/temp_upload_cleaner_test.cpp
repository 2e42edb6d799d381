#include "app/service/files/temp_upload_cleaner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"

namespace cv::service::files {
namespace {

namespace fs = std::filesystem;
using std::chrono::hours;

// The temporary folder and the upload folder side by side, as the program lays them out.
class TempUploadCleanerTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(temp_); }

  fs::path Upload(const std::string& name, hours age) {
    fs::path file = folder_.Write("tempPic/" + name, "content");
    fs::last_write_time(file, now_ - age);
    return file;
  }

  cv::testing::TempDir folder_;
  fs::path temp_ = folder_.path() / "tempPic";
  fs::path kept_ = folder_.path() / "upFiles";
  fs::file_time_type now_ = fs::file_time_type::clock::now();
};

TEST_F(TempUploadCleanerTest, RemovesOnlyUploadsOlderThanADay) {
  struct Case {
    const char* name;
    hours age;
    bool removed;
  };
  const Case cases[] = {
      {"abandoned_20240101120000_1a2b3c4d.png", hours(25), true},
      {"old.pdf", hours(24 * 30), true},
      {"fresh_20240102110000_5e6f7a8b.png", hours(23), false},
      {"written now.docx", hours(0), false},
  };
  for (const Case& c : cases) Upload(c.name, c.age);
  EXPECT_EQ(RemoveStaleTempUploads(temp_, kept_, now_), 2u);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(temp_ / c.name), !c.removed) << c.name;
}

// Only plain files directly in the folder go: a link that leads into the upload folder, or
// a sub-folder, stays with everything it leads to, however old.
TEST_F(TempUploadCleanerTest, NeverRemovesWhatLiesOutsideTheFolder) {
  fs::path stored = folder_.Write("upFiles/Contract/a.pdf", "contract");
  fs::last_write_time(stored, now_ - hours(48));
  fs::create_symlink(stored, temp_ / "link.pdf");
  fs::create_directory_symlink(kept_, temp_ / "upFiles");
  fs::path inner = Upload("folder/old.png", hours(48));
  fs::last_write_time(temp_ / "folder", now_ - hours(48));

  EXPECT_EQ(RemoveStaleTempUploads(temp_, kept_, now_), 0u);
  EXPECT_TRUE(fs::exists(stored));
  EXPECT_TRUE(fs::is_symlink(temp_ / "link.pdf"));
  EXPECT_TRUE(fs::exists(inner));
}

// Folders set up to be one: the uploads are never taken for abandoned ones.
TEST_F(TempUploadCleanerTest, LeavesTheUploadFolderAloneWhenTheFoldersAreOne) {
  fs::path old = Upload("old.png", hours(48));
  EXPECT_EQ(RemoveStaleTempUploads(temp_, temp_, now_), 0u);
  EXPECT_EQ(RemoveStaleTempUploads(temp_, temp_ / "..", now_), 0u);
  EXPECT_TRUE(fs::exists(old));
  EXPECT_EQ(RemoveStaleTempUploads(folder_.path() / "missing", kept_, now_), 0u);
}

// The cleaner cleans when it starts and again after each period, until it is destroyed.
TEST_F(TempUploadCleanerTest, CleansAtStartAndAfterEachPeriod) {
  fs::path before = Upload("before.png", hours(48));
  auto removed = [](const fs::path& file) {
    for (int i = 0; i < 200 && fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !fs::exists(file);
  };
  {
    TempUploadCleaner cleaner(temp_, kept_, std::chrono::milliseconds(20));
    EXPECT_TRUE(removed(before));
    EXPECT_TRUE(removed(Upload("later.png", hours(48))));
  }
  fs::path after = Upload("after.png", hours(48));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_TRUE(fs::exists(after));
}

}  // namespace
}  // namespace cv::service::files
