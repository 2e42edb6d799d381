/*
 * Feeds requests straight into an HTTP engine, with no socket, and checks how the Cors middleware
 * treats their Origin. An allowed origin is echoed in the reply, a missing one lets the request
 * run without that header, and a foreign one ends in 403. Preflights are answered before routing
 * matters. Most tests use an engine with Cors registered twice, so that repeated headers would
 * show.
 */
#include "app/middleware/cors.h"

#include <gtest/gtest.h>

#include "framework/http/context.h"
#include "framework/http/engine.h"
#include "framework/http/message.h"
#include "framework/http/test_requests.h"

namespace cv::middleware {
namespace {

using cv::http::testing::MakeRequest;

// In the order the replies must carry them. The allowed origin has to stay first, because a later
// test drops the first entry when no origin is sent.
const std::vector<std::string> kCorsNames = {"Access-Control-Allow-Origin", "Access-Control-Allow-Methods",
                                             "Access-Control-Allow-Headers", "Access-Control-Expose-Headers",
                                             "Access-Control-Allow-Credentials"};

// As start-up builds it: Cors engine-wide and again first on the "/api" group.
struct CorsEngine {
  bool handlerRan = false;
  cv::http::Engine engine;
  CorsEngine() {
    engine.Use(Cors());
    auto api = engine.Group("/api");
    api.Use(Cors());
    // The handler keeps a pointer to this object, so a CorsEngine must stay where it was built for
    // as long as its engine handles requests.
    api.GET("/getInfo", [this](cv::http::Context& ctx) {
      handlerRan = true;
      ctx.Data(200, "application/json", "{}");
    });
  }
};

// Keeps order and repeats, so a header set twice makes the list longer than kCorsNames and fails
// the comparison.
std::vector<std::string> HeaderNames(const cv::http::Response& response) {
  std::vector<std::string> names;
  for (auto& h : response.headers)
    if (h.name.starts_with("Access-Control-")) names.push_back(h.name);
  return names;
}

TEST(CorsTest, PreflightAnswers204WithTheHeadersAndRunsNothingElse) {
  CorsEngine cors;
  // One known route, one unknown path in the group and two paths outside it: the engine-wide Cors
  // has to answer even where no route matches.
  for (const char* target : {"/api/getInfo", "/api/unknown", "/upFiles/a.png", "/contract/list"}) {
    cv::http::Response response =
        cors.engine.Handle(MakeRequest("OPTIONS", target, "", {{"Origin", "http://127.0.0.1:3002"}}));
    EXPECT_EQ(response.status, 204) << target;
    EXPECT_EQ(response.body, "") << target;
    EXPECT_EQ(HeaderNames(response), kCorsNames) << target;
    EXPECT_EQ(response.HeaderValue("Access-Control-Allow-Origin"), "http://127.0.0.1:3002");
    EXPECT_EQ(response.HeaderValue("Access-Control-Allow-Methods"), "POST, GET, OPTIONS, PUT, DELETE, UPDATE");
    EXPECT_EQ(response.HeaderValue("Access-Control-Allow-Headers"),
              "Origin, X-Requested-With, Content-Type, Accept, Authorization");
    EXPECT_EQ(response.HeaderValue("Access-Control-Expose-Headers"),
              "Content-Length, Access-Control-Allow-Origin, Access-Control-Allow-Headers, Cache-Control, "
              "Content-Language, Content-Type");
    EXPECT_EQ(response.HeaderValue("Access-Control-Allow-Credentials"), "true");
  }
  EXPECT_FALSE(cors.handlerRan);
}

TEST(CorsTest, OnlyTheSystemsOwnOriginsAreAllowed) {
  CorsEngine cors;
  struct Case {
    std::string origin;
    bool allowed;
  };
  const Case cases[] = {
      {"cvapp://app", true},
      {"http://127.0.0.1:3002", true},
      {"http://localhost:3002", true},
      {"", false},
  };
  for (const Case& c : cases) {
    std::vector<cv::http::Header> headers;
    // Without an Origin the request is still served with 200; it merely gets no
    // Access-Control-Allow-Origin, which leaves four of the five names.
    if (!c.origin.empty()) headers.push_back({"Origin", c.origin});
    cv::http::Response response = cors.engine.Handle(MakeRequest("GET", "/api/getInfo", "", headers));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.HeaderValue("Access-Control-Allow-Origin"), c.allowed ? c.origin : "") << c.origin;
    std::vector<std::string> expected = kCorsNames;
    if (!c.allowed) expected.erase(expected.begin());
    EXPECT_EQ(HeaderNames(response), expected) << c.origin;  // each once, in order, though Cors ran twice
  }
}

// A foreign page can post a form to the listener without a preflight: nothing of such a
// request may run, whatever its method or path.
TEST(CorsTest, ForeignOriginsAreRefusedBeforeAnyHandler) {
  CorsEngine cors;
  // Near misses show that the whole origin is compared as written: port 3003 differs in one digit,
  // two entries merely begin with an allowed origin, and the last differs only in the case of its
  // scheme.
  for (const char* origin : {"null", "https://evil.example", "http://127.0.0.1:3003",
                             "http://127.0.0.1:3002.evil.example", "cvapp://app.evil", "HTTP://127.0.0.1:3002"}) {
    // OPTIONS is among them because a foreign preflight must get 403, not the usual 204, so the
    // origin is judged before the preflight is answered.
    for (const char* method : {"GET", "POST", "OPTIONS"}) {
      cv::http::Response response = cors.engine.Handle(MakeRequest(method, "/api/getInfo", "", {{"Origin", origin}}));
      EXPECT_EQ(response.status, 403) << method << " " << origin;
      EXPECT_EQ(response.body, kForeignOriginBody) << origin;
      EXPECT_EQ(response.HeaderValue("Access-Control-Allow-Origin"), "") << origin;
    }
  }
  EXPECT_FALSE(cors.handlerRan);
}

TEST(CorsTest, TheLoopbackOriginFollowsTheListenedPort) {
  cv::http::Engine engine;
  engine.Use(Cors(4567));
  engine.GET("/api/getInfo", [](cv::http::Context& ctx) { ctx.Data(200, "text/plain", "info"); });
  auto own = engine.Handle(MakeRequest("GET", "/api/getInfo", "", {{"Origin", "http://localhost:4567"}}));
  EXPECT_EQ(own.status, 200);
  EXPECT_EQ(own.HeaderValue("Access-Control-Allow-Origin"), "http://localhost:4567");
  EXPECT_EQ(engine.Handle(MakeRequest("GET", "/api/getInfo", "", {{"Origin", "http://127.0.0.1:3002"}})).status, 403);
}

}  // namespace
}  // namespace cv::middleware
