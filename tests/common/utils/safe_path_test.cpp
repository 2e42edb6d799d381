/*
 * Checks SafeJoin on real folders with links, and IsInside on plain paths. SafeJoin accepts either
 * kind of slash and returns the resolved path, or an error when the path would leave the folder.
 * Links count by their target, so one leading outside is refused.
 */
#include "common/utils/safe_path.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace cv::utils {
namespace {

namespace fs = std::filesystem;

TEST(SafeJoinTest, StaysInsideTheFolder) {
  cv::testing::TempDir folder, outside;
  folder.Write("avatar/a.png", "png");
  outside.Write("secret.txt", "secret");
  fs::create_directory_symlink(outside.path(), folder.path() / "link");
  fs::create_directory_symlink(folder.path() / "avatar", folder.path() / "inner");
  // The temporary folder may itself lie behind a link, so expected paths are built on its resolved
  // form.
  fs::path root = fs::canonical(folder.path());

  struct Case {
    std::string relative;
    std::string expected;  // below the folder; "-" when refused
  };
  // The length 17 is 12 bytes of path, the zero byte and 4 more; without it the string would end
  // at the zero byte and name the existing picture.
  const Case cases[] = {
      {"avatar/a.png", "avatar/a.png"},
      {"avatar\\a.png", "avatar/a.png"},
      {".//avatar/./a.png", "avatar/a.png"},
      {"avatar/a.png/", "avatar/a.png"},
      {"new.png", "new.png"},
      {"inner/a.png", "avatar/a.png"},  // a link that stays inside
      {"", ""},
      {"..", "-"},
      {"../x", "-"},
      {"avatar/../a.png", "-"},
      {"avatar\\..\\..\\x", "-"},
      {"/etc/passwd", "-"},
      {"\\etc\\passwd", "-"},
      {std::string("avatar/a.png\0.txt", 17), "-"},
      {"link/secret.txt", "-"},
      {"link", "-"},
  };
  for (const Case& c : cases) {
    auto joined = SafeJoin(folder.path(), c.relative);
    if (c.expected == "-") {
      ASSERT_FALSE(joined.ok()) << c.relative << " gave " << *joined;
      EXPECT_EQ(joined.error(), "非法文件路径");
    } else {
      ASSERT_TRUE(joined.ok()) << c.relative;
      // Appending an empty path would add a trailing slash and make the comparison fail.
      EXPECT_EQ(*joined, c.expected.empty() ? root : root / c.expected) << c.relative;
    }
  }
}

TEST(SafeJoinTest, IsInsideComparesWholeElements) {
  EXPECT_TRUE(IsInside("/a/b", "/a/b"));
  EXPECT_TRUE(IsInside("/a/b", "/a/b/c"));
  EXPECT_FALSE(IsInside("/a/b", "/a/bc"));
  EXPECT_FALSE(IsInside("/a/b", "/a"));
}

}  // namespace
}  // namespace cv::utils
