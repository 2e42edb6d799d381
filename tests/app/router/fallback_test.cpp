/*
 * Sends requests straight to a small engine with CORS, one API route and the fallback, and checks
 * what a request that matches no route gets. Paths under /api and the two file prefixes answer
 * 404, the other ones the start page with status 200, whatever the method. The CORS header has to
 * be on both kinds of answer.
 */
#include "app/router/fallback.h"

#include <gtest/gtest.h>

#include "app/middleware/cors.h"
#include "framework/assets/assets.h"
#include "framework/http/context.h"
#include "framework/http/engine.h"
#include "framework/http/message.h"
#include "framework/http/test_requests.h"

namespace cv::router {
namespace {

using cv::http::testing::MakeRequest;

TEST(FallbackTest, ApiAndStaticPrefixesAnswer404AndEverythingElseTheStartPage) {
  cv::http::Engine engine;
  engine.Use(cv::middleware::Cors());
  engine.Group("/api").GET("/getInfo", [](cv::http::Context& ctx) { ctx.Status(200); });
  InstallFallback(engine, "/upFiles", "/tempPic");
  auto index = cv::assets::Find("index.html");
  ASSERT_TRUE(index.has_value());

  struct Case {
    std::string method, target;
    bool startPage;
  };
  // A prefix is compared as text and by case, not by whole segments: /apix and /upFilesX/a.png
  // fall under one, /ap and /API/unknown do not. POST /api/getInfo is here because that path has a
  // route for GET only.
  const Case cases[] = {
      {"GET", "/contract/list", true},
      {"GET", "/contract/list?id=3", true},
      {"GET", "/", true},
      {"POST", "/anything", true},
      {"DELETE", "/system/user", true},
      {"HEAD", "/login", true},
      {"GET", "/API/unknown", true},
      {"GET", "/ap", true},
      {"GET", "/api", false},
      {"GET", "/api/", false},
      {"GET", "/api/unknown", false},
      {"POST", "/api/getInfo", false},
      {"GET", "/apix", false},
      {"GET", "/apidoc", false},
      {"GET", "/upFiles", false},
      {"GET", "/upFilesX/a.png", false},
      {"PUT", "/tempPic/a.png", false},
  };
  for (const Case& c : cases) {
    cv::http::Response response = engine.Handle(MakeRequest(c.method, c.target));
    if (c.startPage) {
      EXPECT_EQ(response.status, 200) << c.method << " " << c.target;
      EXPECT_EQ(response.HeaderValue("Content-Type"), "text/html; charset=utf-8");
      EXPECT_EQ(response.body, *index) << c.target;
    } else {
      EXPECT_EQ(response.status, 404) << c.method << " " << c.target;
      EXPECT_EQ(response.body, cv::http::kNotFoundBody) << c.target;
    }
    EXPECT_EQ(response.HeaderValue("Access-Control-Allow-Credentials"), "true") << c.target;
  }

  // A GET for this path gets the start page, so the empty 204 shows that the preflight is answered
  // before the fallback.
  cv::http::Response preflight = engine.Handle(MakeRequest("OPTIONS", "/contract/list"));
  EXPECT_EQ(preflight.status, 204);
  EXPECT_EQ(preflight.body, "");
}

}  // namespace
}  // namespace cv::router
