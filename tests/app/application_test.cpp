/*
 * Checks the assembled application from two sides. The first two tests build an http::Engine in
 * process, pass it requests through Handle and compare status, body and CORS headers; both point
 * the configuration at a fresh temporary directory before calling BuildEngine. The last test runs
 * the built binary as a child process and judges it by exit code, output and the files it leaves.
 */
#include "app/application.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "config/config.h"
#include "framework/http/engine.h"
#include "framework/http/message.h"
#include "framework/http/test_requests.h"
#include "support/temp_dir.h"

namespace cv::app {
namespace {

using http::testing::MakeRequest;

TEST(ApplicationTest, EngineAnswersPagesFoldersAndUnknownPaths) {
  testing::TempDir dir;
  config::InitConfigAt(dir.path().string());
  dir.Write("upFiles/avatar/a.png", "png");
  dir.Write("upFiles/backup/b.sql", "SQLite format 3");

  http::Engine engine;
  BuildEngine(engine);
  // The table mixes three outcomes: the index page for paths that no route claims, a file from
  // disk, and 404. In the encoded case "%2F" decodes to "/", so the path would lead from avatar
  // into backup; it must answer 404 like the direct backup path.
  struct Case {
    std::string method, target;
    int status;
    std::string body;  // "index" for the embedded index page
  } cases[] = {
      {"GET", "/api/unknown", 404, ""},
      {"GET", "/apix", 404, ""},
      {"GET", "/contract/list", 200, "index"},
      {"POST", "/anything", 200, "index"},
      {"GET", "/upFiles/avatar/a.png", 200, "png"},
      {"GET", "/api/upFiles/avatar/a.png", 200, "png"},
      {"GET", "/upFiles/avatar", 404, ""},
      {"GET", "/upFiles/backup/b.sql", 404, ""},
      {"GET", "/upFiles/avatar/..%2F..%2Fbackup/b.sql", 404, ""},
  };
  for (const auto& c : cases) {
    auto r = engine.Handle(MakeRequest(c.method, c.target));
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.target;
    if (c.body == "index") {
      EXPECT_NE(r.body.find("槐屿合同管理系统"), std::string::npos) << c.target;
      EXPECT_EQ(r.HeaderValue("Content-Type"), "text/html; charset=utf-8");
    } else if (!c.body.empty()) {
      // Files are streamed from disk by the transport.
      std::ifstream f(r.bodyFile);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), c.body) << c.target;
    }
  }

  // No login happens in this test, so the 204 also shows that a preflight is answered without a
  // token.
  auto preflight = engine.Handle(MakeRequest("OPTIONS", "/api/system/user/list", "", {{"Origin", "cvapp://app"}}));
  EXPECT_EQ(preflight.status, 204);
  EXPECT_EQ(preflight.body, "");
  EXPECT_EQ(preflight.HeaderValue("Access-Control-Allow-Origin"), "cvapp://app");
  EXPECT_NE(preflight.HeaderValue("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
  // A page elsewhere posting a form to the login (no preflight) is refused before the login runs.
  auto foreign = engine.Handle(
      MakeRequest("POST", "/api/login", "username=admin&password=admin123",
                  {{"Origin", "http://evil.example"}, {"Content-Type", "application/x-www-form-urlencoded"}}));
  EXPECT_EQ(foreign.status, 403);
}

TEST(ApplicationTest, TheListenedPortIsTheOwnLoopbackOrigin) {
  testing::TempDir dir;
  config::InitConfigAt(dir.path().string());
  http::Engine engine;
  BuildEngine(engine, 4567);
  auto own = engine.Handle(MakeRequest("OPTIONS", "/api/login", "", {{"Origin", "http://127.0.0.1:4567"}}));
  EXPECT_EQ(own.status, 204);
  EXPECT_EQ(own.HeaderValue("Access-Control-Allow-Origin"), "http://127.0.0.1:4567");
  EXPECT_EQ(engine.Handle(MakeRequest("OPTIONS", "/api/login", "", {{"Origin", "http://127.0.0.1:3002"}})).status, 403);
}

// The program itself, started where no database lies.
TEST(ApplicationTest, MissingDatabaseStopsTheProgramAndCreatesNoFile) {
  testing::TempDir dir;
  auto exe = dir.path() / "cvcontract";
  // The copy puts the executable into the empty directory it is started from, so neither its own
  // folder nor the working directory holds a database.
  std::filesystem::copy_file(std::string(CV_BUILD_DIR) + "/app/cvcontract", exe);
  // popen reads standard output only; 2>&1 brings the error message into the same stream.
  std::string cmd = "cd '" + dir.path().string() + "' && '" + exe.string() + "' --headless 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // pclose returns a wait status, from which WEXITSTATUS takes the exit code.
  int status = pclose(p);
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(out.find("初始化 SQLite 数据库失败: "), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "cvcontract.db"));
}

}  // namespace
}  // namespace cv::app
