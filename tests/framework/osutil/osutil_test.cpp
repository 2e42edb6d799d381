#include "framework/osutil/osutil.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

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

// The path reaches the desktop's opener as one argument, whatever it holds: no shell reads it.
TEST(OpenDocumentTest, ThePathIsHandedOverAsOneArgument) {
  char tmpl[] = "/tmp/osutil_test.XXXXXX";
  fs::path root = mkdtemp(tmpl);
  fs::path seen = root / "seen";
  std::ofstream(root / "xdg-open") << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << seen.string() << "'\n";
  fs::permissions(root / "xdg-open", fs::perms::owner_all);
  std::string path = (root / "help; touch pwned $(id).pdf").string();

  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", root.c_str(), 1);
  auto status = OpenDocument(path);
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_TRUE(status.ok()) << status.message();

  std::string text;
  for (int i = 0; i < 200 && text.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(seen);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(text, "1|" + path);
  EXPECT_FALSE(fs::exists("pwned"));
  fs::remove_all(root);
}

// A desktop without a program for the file (xdg-open gives up at once) is a failure, not an
// opened document.
TEST(OpenDocumentTest, AnOpenerThatGivesUpIsReported) {
  char tmpl[] = "/tmp/osutil_test.XXXXXX";
  fs::path root = mkdtemp(tmpl);
  std::ofstream(root / "xdg-open") << "#!/bin/sh\necho \"no method available\" >&2\nexit 3\n";
  fs::permissions(root / "xdg-open", fs::perms::owner_all);

  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", root.c_str(), 1);
  auto document = OpenDocument((root / "help.pdf").string());
  auto folder = OpenFolder((root / "backup").string());
  setenv("PATH", oldPath.c_str(), 1);

  ASSERT_FALSE(document.ok());
  EXPECT_EQ(document.message(), "本机没有能打开它的程序（xdg-open 退出码 3）");
  ASSERT_FALSE(folder.ok());
  EXPECT_EQ(folder.message(), "打开目录失败：本机没有能打开它的程序（xdg-open 退出码 3）");
  fs::remove_all(root);
}

}  // namespace
}  // namespace cv::osutil
