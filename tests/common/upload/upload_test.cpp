/*
 * Drives an upload from New through SetFile to Save or SaveAt, against a temporary root. New fixes
 * the target folder and limits, SetFile hands over the file, and the save step validates, creates
 * the folder and writes. SaveAt takes the time as an argument, which makes the generated file
 * names predictable; Save is used where the upload is expected to fail.
 */
#include "common/upload/upload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/config.h"
#include "support/temp_dir.h"

namespace cv::upload {
namespace {

namespace fs = std::filesystem;

// The last entry is not simply "image/" plus an extension, yet it has to admit logo.svg.
const std::vector<std::string> kAvatarTypes = {"image/jpeg", "image/png", "image/svg+xml"};

// Builds the time from local fields, because the stored names show local time. tm_year counts from
// 1900 and tm_mon from 0, so January 2025 becomes 125 and 0.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // -1 lets mktime find out whether daylight saving applies on that date; a fixed 0 could move the
  // hour in some time zones.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UploadTest : public ::testing::Test {
 protected:
  // New is given no root, so the configuration must point at this test's folder before the first
  // upload is built.
  void SetUp() override { config::InitConfigAt(dir_.path().string()); }
  fs::path Avatars() const { return dir_.path() / "upFiles" / "avatar"; }

  testing::TempDir dir_;
};

TEST_F(UploadTest, StoresUnderTheUploadTimeAndTellsItsAddress) {
  auto up = New("avatar", {SetLimitType(kAvatarTypes)});
  EXPECT_EQ(up.config().UrlPath, "upFiles/avatar/");
  EXPECT_EQ(up.config().SavePath, Avatars().string() + "/");
  up.SetFile({"photo.jpeg", 0, "image/jpeg", "JPEG"});
  // New and SetFile only prepare; the folder appears with the save.
  ASSERT_FALSE(fs::exists(Avatars()));

  auto saved = up.SaveAt(LocalTime(2025, 1, 2, 3, 4, 5));
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->FileName, "20250102030405.jpeg");
  EXPECT_EQ(saved->OriginalName, "photo.jpeg");
  EXPECT_EQ(saved->Url, "/upFiles/avatar/20250102030405.jpeg");
  EXPECT_EQ(ReadFile(Avatars() / "20250102030405.jpeg"), "JPEG");
}

TEST_F(UploadTest, TwoUploadsInTheSameSecondKeepBothFiles) {
  // One fixed second for all three uploads forces the name clash; the later ones get _1 and _2
  // before the extension.
  const std::time_t now = LocalTime(2025, 6, 1, 12, 0, 0);
  std::vector<std::string> names;
  for (std::string content : {"first", "second", "third"}) {
    auto up = New("background");
    up.SetFile({"a.png", 0, "image/png", content});
    auto saved = up.SaveAt(now);
    ASSERT_TRUE(saved) << saved.error();
    names.push_back(saved->FileName);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"20250601120000.png", "20250601120000_1.png", "20250601120000_2.png"}));
  fs::path folder = dir_.path() / "upFiles" / "background";
  EXPECT_EQ(ReadFile(folder / names[0]), "first");
  EXPECT_EQ(ReadFile(folder / names[2]), "third");
}

TEST_F(UploadTest, ExtensionKeepsItsCaseAndIsThePartAfterTheLastPoint) {
  struct Case {
    std::string fileName, type;
    std::vector<std::string> limit;
    std::string stored;
  } cases[] = {
      {"archive.tar.gz", "application/gzip", {}, "20250102030405.gz"},
      {".png", "image/png", kAvatarTypes, "20250102030405.png"},
      {"A.PNG", "image/png", kAvatarTypes, "20250102030405.PNG"},
      {"logo.svg", "", kAvatarTypes, "20250102030405.svg"},  // no type: the extension still decides
      {"p.JPG", "image/jpeg", kAvatarTypes, "20250102030405.JPG"},
  };
  for (const auto& c : cases) {
    // The cases share one upload second, so each gets an empty root. Otherwise a file left by an
    // earlier case could add a number to the name, for instance .png and .PNG on a file system
    // that ignores case.
    testing::TempDir fresh;
    config::InitConfigAt(fresh.path().string());
    auto up = New("avatar", {SetLimitType(c.limit)});
    up.SetFile({c.fileName, 0, c.type, "x"});
    auto saved = up.SaveAt(LocalTime(2025, 1, 2, 3, 4, 5));
    ASSERT_TRUE(saved) << c.fileName << ": " << saved.error();
    EXPECT_EQ(saved->FileName, c.stored) << c.fileName;
  }
}

TEST_F(UploadTest, RefusedFilesWriteNothing) {
  // The last three names have extensions with characters that are not plain letters or digits: a
  // space, a backslash and full-width letters. In "a.png\..\x" the last point leaves "\x", not
  // "png".
  struct Case {
    std::optional<File> file;
    int64_t limitSize;
    std::string error;
  } cases[] = {
      {std::nullopt, 0, "上传文件数据不全，无法保存"},
      {File{"a.png", 0, "image/png", ""}, 0, "上传文件数据不全，无法保存"},
      {File{"photo", 0, "image/png", "x"}, 0, "文件缺少后缀"},
      {File{"photo.", 0, "image/png", "x"}, 0, "文件缺少后缀"},
      {File{"a.png", 11, "image/png", "x"}, 10, "文件大小超出限制"},
      {File{"a.gif", 0, "image/gif", "x"}, 0, "文件格式不合法"},
      {File{"a.html", 0, "", "<script>"}, 0, "文件格式不合法"},           // no type, foreign extension
      {File{"a.html", 0, "image/png", "<script>"}, 0, "文件格式不合法"},  // a picture's type, foreign extension
      {File{"a.p ng", 0, "", "x"}, 0, "文件格式不合法"},
      {File{"a.png\\..\\x", 0, "", "x"}, 0, "文件格式不合法"},
      {File{"a.ｐｎｇ", 0, "", "x"}, 0, "文件格式不合法"},
  };
  for (const auto& c : cases) {
    // The size case declares 11 against a limit of 10 while its content is one byte, so the
    // declared size is what gets judged.
    auto up = New("avatar", {SetLimitType(kAvatarTypes), [&](Config& config) { config.LimitSize = c.limitSize; }});
    if (c.file) up.SetFile(*c.file);
    auto saved = up.Save();
    ASSERT_FALSE(saved.ok()) << (c.file ? c.file->FileName : "no file");
    EXPECT_EQ(saved.error(), c.error) << (c.file ? c.file->FileName : "no file");
    // Not even the folder may appear, which holds only if the checks come before its creation.
    EXPECT_FALSE(fs::exists(Avatars()));
  }
}

TEST_F(UploadTest, AFolderThatCannotBeMadeIsReported) {
  // A plain file in the place of a parent folder makes the creation fail for every user, root
  // included, which permission bits would not.
  dir_.Write("upFiles/avatar", "a file where the folder should be");
  auto up = New("avatar/sub");
  up.SetFile({"a.png", 0, "image/png", "x"});
  auto saved = up.Save();
  ASSERT_FALSE(saved.ok());
  EXPECT_NE(saved.error().find("mkdir"), std::string::npos) << saved.error();
}

}  // namespace
}  // namespace cv::upload
