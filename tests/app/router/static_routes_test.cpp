/*
 * Registers two folders of a temporary tree on an engine and checks which request targets are
 * answered with a file. A folder is reached under the last element of its path, with or without
 * /api in front. A served file shows up as a path in bodyFile, not as bytes in the body. Folders,
 * backups and paths that lead outside get the same 404 body as a missing file.
 */
#include "app/router/static_routes.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/router/fallback.h"
#include "framework/http/engine.h"
#include "framework/http/message.h"
#include "framework/http/test_requests.h"
#include "support/temp_dir.h"

namespace cv::router {
namespace {

namespace fs = std::filesystem;
using cv::http::testing::MakeRequest;

// A trailing slash is ignored and a backslash separates like a slash. The unusable paths have no
// real name as their last element, so there is nothing to build a prefix from.
TEST(StaticPrefixTest, LastElementOfTheConfiguredPath) {
  EXPECT_EQ(StaticPrefix("upFiles"), "/upFiles");
  EXPECT_EQ(StaticPrefix("/opt/cvcontract/upFiles/"), "/upFiles");
  EXPECT_EQ(StaticPrefix("D:\\data\\tempPic"), "/tempPic");
  for (const char* unusable : {"", "/", "..", "a/."}) EXPECT_THROW(StaticPrefix(unusable), std::invalid_argument);
}

// Registration comes first because it returns the prefixes that the fallback is installed with.
class StaticRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("upFiles/avatar/a.png", "png");
    // The upper-case extension checks that the content type is found regardless of case.
    folder_.Write("upFiles/avatar/B.PNG", "png");
    folder_.Write("upFiles/files/7/合同.xlsx", "xlsx");
    folder_.Write("upFiles/backup/cvcontract_2025-01-02_030405.sql", "SQLite format 3");
    folder_.Write("tempPic/t.png", "temp");
    folder_.Write("secret.txt", "secret");
    fs::create_directory_symlink(folder_.path(), folder_.path() / "upFiles/out");
    // Served paths are compared in resolved form; the temporary folder may itself lie behind a
    // symbolic link.
    root_ = fs::canonical(folder_.path());
    StaticPrefixes prefixes =
        RegisterStaticDirs(engine_, (folder_.path() / "upFiles").string(), (folder_.path() / "tempPic").string());
    EXPECT_EQ(prefixes.upFiles, "/upFiles");
    EXPECT_EQ(prefixes.tempPic, "/tempPic");
    InstallFallback(engine_, prefixes.upFiles, prefixes.tempPic);
  }

  cv::testing::TempDir folder_;
  fs::path root_;
  cv::http::Engine engine_;
};

TEST_F(StaticRoutesTest, ServesFilesOfBothFoldersUnderBothPrefixes) {
  struct Case {
    std::string method, target, file, contentType;
  };
  // %5C decodes to a backslash, which must act as a separator, and the long escape is the UTF-8
  // form of 合同.
  const Case cases[] = {
      {"GET", "/upFiles/avatar/a.png", "upFiles/avatar/a.png", "image/png"},
      {"GET", "/api/upFiles/avatar/a.png", "upFiles/avatar/a.png", "image/png"},
      {"HEAD", "/upFiles/avatar/a.png", "upFiles/avatar/a.png", "image/png"},
      {"GET", "/upFiles/avatar/B.PNG", "upFiles/avatar/B.PNG", "image/png"},
      {"GET", "/upFiles/avatar%5Ca.png", "upFiles/avatar/a.png", "image/png"},
      {"GET", "/upFiles/files/7/%E5%90%88%E5%90%8C.xlsx", "upFiles/files/7/合同.xlsx",
       "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"GET", "/tempPic/t.png", "tempPic/t.png", "image/png"},
      {"HEAD", "/api/tempPic/t.png", "tempPic/t.png", "image/png"},
  };
  for (const Case& c : cases) {
    cv::http::Response response = engine_.Handle(MakeRequest(c.method, c.target));
    EXPECT_EQ(response.status, 200) << c.target;
    EXPECT_EQ(response.bodyFile, (root_ / c.file).string()) << c.target;
    // These are the stored files themselves, so the reply must not ask for their removal after
    // sending.
    EXPECT_FALSE(response.deleteFileAfter);
    EXPECT_EQ(response.HeaderValue("Content-Type"), c.contentType) << c.target;
    // An uploaded SVG or HTML file must not run script under the pages' origin.
    EXPECT_EQ(response.HeaderValue("X-Content-Type-Options"), "nosniff") << c.target;
    EXPECT_NE(response.HeaderValue("Content-Security-Policy").find("script-src 'none'"), std::string::npos) << c.target;
  }
}

// Videos and large attachments are fetched in parts.
TEST_F(StaticRoutesTest, AnswersRangesAndConditions) {
  // The file holds the four bytes "xlsx"; the last two are bytes 2 to 3 of 4, so the part starts
  // at offset 2.
  auto part =
      engine_.Handle(MakeRequest("GET", "/upFiles/files/7/%E5%90%88%E5%90%8C.xlsx", "", {{"Range", "bytes=-2"}}));
  EXPECT_EQ(part.status, 206);
  EXPECT_EQ(part.HeaderValue("Content-Range"), "bytes 2-3/4");
  EXPECT_EQ(part.HeaderValue("X-Content-Type-Options"), "nosniff");
  // Asserted, since the next line dereferences it.
  ASSERT_TRUE(part.bodyFileRange);
  EXPECT_EQ(part.bodyFileRange->offset, 2u);
  // The file holds "temp", bytes 0 to 3, so a range from 4 starts just past the end.
  auto past = engine_.Handle(MakeRequest("GET", "/tempPic/t.png", "", {{"Range", "bytes=4-"}}));
  EXPECT_EQ(past.status, 416);
  EXPECT_EQ(past.bodyFile, "");
  // The server's own timestamp is sent back unchanged, which must count as not modified.
  std::string modified = engine_.Handle(MakeRequest("HEAD", "/api/tempPic/t.png")).HeaderValue("Last-Modified");
  auto same = engine_.Handle(MakeRequest("GET", "/api/tempPic/t.png", "", {{"If-Modified-Since", modified}}));
  EXPECT_EQ(same.status, 304);
  EXPECT_EQ(same.bodyFile, "");
}

TEST_F(StaticRoutesTest, FoldersMissingFilesBackupsAndEscapesAnswer404) {
  // The backup exists on disk and is asked for in several spellings, plain, with "./", with a
  // doubled slash and with escaped separators, since a check on the raw target would miss some.
  // The secret is tried with "..", with its escaped forms and through the link. A.png differs from
  // the stored a.png only in case.
  const char* targets[] = {
      "/upFiles",
      "/upFiles/",
      "/upFiles/avatar",
      "/upFiles/avatar/",
      "/upFiles/avatar/missing.png",
      "/upFiles/avatar/A.png",
      "/upFiles/backup/cvcontract_2025-01-02_030405.sql",
      "/api/upFiles/backup/cvcontract_2025-01-02_030405.sql",
      "/upFiles/./backup/cvcontract_2025-01-02_030405.sql",
      "/upFiles//backup/cvcontract_2025-01-02_030405.sql",
      "/upFiles/backup%2Fcvcontract_2025-01-02_030405.sql",
      "/upFiles/backup%5Ccvcontract_2025-01-02_030405.sql",
      "/upFiles/backup",
      "/upFiles/../secret.txt",
      "/upFiles/%2e%2e/secret.txt",
      "/upFiles/..%2Fsecret.txt",
      "/upFiles/..%5Csecret.txt",
      "/upFiles/avatar%5C..%5C..%5Csecret.txt",
      "/upFiles/avatar/../../secret.txt",
      "/upFiles/out/secret.txt",
      "/tempPic/../secret.txt",
  };
  for (const char* target : targets) {
    cv::http::Response response = engine_.Handle(MakeRequest("GET", target));
    EXPECT_EQ(response.status, 404) << target;
    EXPECT_EQ(response.bodyFile, "") << target;
    // The same body for each target, so a reply does not reveal that a backup exists.
    EXPECT_EQ(response.body, cv::http::kNotFoundBody) << target;
  }
  // %00 decodes to a zero byte, which is answered as a bad request and not as a missing file.
  EXPECT_EQ(engine_.Handle(MakeRequest("GET", "/upFiles/a%00.png")).status, 400);
  // The file exists, but another method on it is answered as not found.
  EXPECT_EQ(engine_.Handle(MakeRequest("POST", "/upFiles/avatar/a.png")).status, 404);
}

}  // namespace
}  // namespace cv::router
