/*
 * Exercises the HTTP engine in memory: a test registers routes and middleware, passes a built
 * request to Engine::Handle and checks the Response it returns, with no socket involved. The tests
 * fix how paths are matched, in what order the middleware chain runs, what a throwing handler
 * turns into, which bodies and targets are refused, and that Handle may run on several threads.
 * Registration has to come first, because after the first Handle call adding routes or middleware
 * throws. Handlers often capture test locals by reference, which works because they run inside
 * Handle while those locals are alive.
 */
#include "framework/http/engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/http/context.h"
#include "framework/http/message.h"
#include "framework/http/test_requests.h"
#include "support/temp_dir.h"

namespace cv::http {
namespace {

using testing::MakeRequest;

// A handler answering `name`, followed by ":" and the value of `param` when given.
HandlerFunc Reply(const std::string& name, const std::string& param = "") {
  // Both strings are copied into the handler, which outlives this call. Reply("detail",
  // "statusId") asked for /api/baseset/status/7 answers "detail:7".
  return [name, param](Context& ctx) {
    ctx.Data(200, "text/plain", param.empty() ? name : name + ":" + ctx.Param(param));
  };
}

TEST(EngineRoutingTest, FixedSegmentsBeatParametersAndPathsMatchExactly) {
  Engine engine;
  RouterGroup api = engine.Group("/api");
  api.GET("/baseset/status/list", Reply("list"));
  api.GET("/baseset/status/:statusId", Reply("detail", "statusId"));
  // The trailing slash makes this a path of its own: /api/system/user/ comes here and not to
  // :userId with an empty value, while /api/system/user matches neither and is a 404.
  api.GET("/system/user/", Reply("user-empty"));
  api.GET("/system/user/:userId", Reply("user", "userId"));
  api.GET("/system/user/authRole/:userId", Reply("authRole", "userId"));
  api.GET("/files/contract/:id", Reply("contract", "id"));
  api.GET("/files/contract/attachments/:contractId", Reply("attachments", "contractId"));
  // DELETE calls this position :ids where GET calls it :id. Names may differ between methods, but
  // within one method a second name at the same position throws, as the next test shows.
  api.DELETE("/files/contract/:ids", Reply("delete", "ids"));
  api.DELETE("/files/contract/attachments/:id", Reply("deleteAttachment", "id"));
  // The catch-all takes the rest of the path with its slashes but without the leading one, as in
  // "avatar/a.png". The rest may be empty, yet the slash before it is required, so /static is a
  // 404.
  engine.GET("/static/*filepath", Reply("file", "filepath"));

  struct Case {
    std::string method, target;
    int status;
    std::string body;
  };
  // The query plays no part in matching, percent escapes reach the handler decoded, and letter
  // case and every slash count. A known path with an unregistered method gives 404, not 405.
  const Case cases[] = {
      {"GET", "/api/baseset/status/list", 200, "list"},
      {"GET", "/api/baseset/status/list?pageNum=1", 200, "list"},
      {"GET", "/api/baseset/status/7", 200, "detail:7"},
      {"GET", "/api/baseset/status/%E5%90%88", 200, "detail:合"},
      {"GET", "/api/system/user/", 200, "user-empty"},
      {"GET", "/api/system/user/5", 200, "user:5"},
      {"GET", "/api/system/user/authRole/5", 200, "authRole:5"},
      {"GET", "/api/system/user/authRole", 200, "user:authRole"},  // no such fixed route: the parameter takes it
      {"GET", "/api/files/contract/attachments/9", 200, "attachments:9"},
      {"GET", "/api/files/contract/12", 200, "contract:12"},
      {"DELETE", "/api/files/contract/1,2,3", 200, "delete:1,2,3"},
      {"DELETE", "/api/files/contract/attachments/9", 200, "deleteAttachment:9"},
      {"GET", "/static/avatar/a.png", 200, "file:avatar/a.png"},
      {"GET", "/static/", 200, "file:"},
      {"GET", "/static", 404, "404 page not found"},
      {"GET", "/api/system/user", 404, "404 page not found"},
      {"GET", "/api/baseset/status/list/", 404, "404 page not found"},
      {"GET", "/API/baseset/status/list", 404, "404 page not found"},
      {"GET", "/api/baseset/Status/list", 404, "404 page not found"},
      {"POST", "/api/baseset/status/list", 404, "404 page not found"},
      {"GET", "/api//baseset/status/list", 404, "404 page not found"},
  };
  for (const Case& c : cases) {
    Response response = engine.Handle(MakeRequest(c.method, c.target));
    EXPECT_EQ(response.status, c.status) << c.method << " " << c.target;
    EXPECT_EQ(response.body, c.body) << c.method << " " << c.target;
  }
}

TEST(EngineRoutingTest, ClashingRegistrationsAreProgrammingErrors) {
  Engine engine;
  engine.GET("/a/:id", Reply("a"));
  EXPECT_THROW(engine.GET("/a/:id", Reply("again")), std::logic_error);
  // The new route is longer than /a/:id, but it would give the same position a second parameter
  // name, which is refused.
  EXPECT_THROW(engine.GET("/a/:name/x", Reply("other name")), std::logic_error);
  EXPECT_THROW(engine.GET("/a/*rest", Reply("catch-all beside parameter")), std::logic_error);
  EXPECT_THROW(engine.GET("/b/*rest/x", Reply("catch-all not last")), std::logic_error);
  EXPECT_THROW(engine.GET("/c/:", Reply("no name")), std::logic_error);
  engine.POST("/a/:id", Reply("same path, other method"));

  // The first request closes registration, so both calls below must throw, even for a path that
  // clashes with nothing.
  engine.Handle(MakeRequest("GET", "/a/1"));
  EXPECT_THROW(engine.GET("/late", Reply("late")), std::logic_error);
  EXPECT_THROW(engine.Use([](Context&) {}), std::logic_error);
}

// Middleware that notes its name before and after the rest of the chain.
HandlerFunc Around(const std::string& name, std::string& trace) {
  // The text before Next() is written on the way in and the text after it on the way out, so
  // nested middleware unwinds in reverse. `trace` is held by reference and must outlive the last
  // request.
  return [name, &trace](Context& ctx) {
    trace += name + ">";
    ctx.Next();
    trace += "<" + name;
  };
}

TEST(EngineChainTest, EngineWideThenGroupThenHandlerAndBackAgain) {
  std::string trace;
  Engine engine;
  engine.Use(Around("E", trace));
  // Middleware given to Group comes before what is added by Use, hence G before U in the expected
  // trace.
  RouterGroup api = engine.Group("/api", Around("G", trace));
  api.Use(Around("U", trace));
  api.GET("/x", Around("R", trace), [&](Context& ctx) {
    trace += "H";
    ctx.Status(200);
  });
  api.Use(Around("late", trace));  // reaches only routes registered after it
  api.GET("/y", [&](Context&) { trace += "Y"; });
  engine.NoRoute([&](Context&) { trace += "N"; });

  engine.Handle(MakeRequest("GET", "/api/x"));
  EXPECT_EQ(trace, "E>G>U>R>H<R<U<G<E");
  trace.clear();
  engine.Handle(MakeRequest("GET", "/api/y"));
  EXPECT_EQ(trace, "E>G>U>late>Y<late<U<G<E");
  trace.clear();
  // No route takes PUT here, so only the engine-wide middleware and the NoRoute handler run; G and
  // U stay out although the path lies under /api. The handler writes nothing, so the status and
  // body checked below are the engine's defaults.
  Response unmatched = engine.Handle(MakeRequest("PUT", "/api/x"));
  EXPECT_EQ(trace, "E>N<E");
  EXPECT_EQ(unmatched.status, 404);
  EXPECT_EQ(unmatched.body, kNotFoundBody);
}

TEST(EngineChainTest, AbortStopsTheChainAndAMiddlewareWithoutNextStillContinues) {
  bool handlerRan = false;
  Engine engine;
  engine.Use([](Context& ctx) { ctx.Set("seen", 1); });  // neither Next nor Abort
  engine.GET("/open", [&](Context& ctx) {
    handlerRan = true;
    // Dereferenced without a check: this relies on the middleware above having stored an int under
    // "seen" and on the chain having gone on after it returned.
    ctx.JSON(200, {{"seen", *ctx.GetAs<int>("seen")}});
  });
  engine.GET(
      "/closed",
      [](Context& ctx) {
        ctx.JSON(200, {{"code", 401}});
        // Abort holds back the later handlers but keeps the reply already written, so the client
        // still gets the JSON body.
        ctx.Abort();
      },
      [&](Context&) { handlerRan = true; });
  engine.GET(
      "/status", [](Context& ctx) { ctx.AbortWithStatus(204); }, [&](Context&) { handlerRan = true; });

  Response open = engine.Handle(MakeRequest("GET", "/open"));
  EXPECT_TRUE(handlerRan);
  EXPECT_EQ(open.body, R"({"seen":1})");
  handlerRan = false;
  Response closed = engine.Handle(MakeRequest("GET", "/closed"));
  EXPECT_FALSE(handlerRan);
  EXPECT_EQ(closed.body, R"({"code":401})");
  Response status = engine.Handle(MakeRequest("GET", "/status"));
  EXPECT_FALSE(handlerRan);
  EXPECT_EQ(status.status, 204);
  EXPECT_EQ(status.body, "");
}

TEST(EngineRecoveryTest, AnExceptionAnswers500WithoutBodyAndTheEngineKeepsServing) {
  cv::testing::TempDir folder;
  std::filesystem::path temp = folder.Write("export.xlsx", "data");
  Engine engine;
  // Headers set by middleware must survive a failure, while the Content-Type and the half-written
  // body of the failing handler must not.
  engine.Use([](Context& ctx) {
    ctx.Header("Access-Control-Allow-Credentials", "true");
    ctx.Next();
  });
  engine.GET("/fail/:id", [](Context& ctx) {
    ctx.Data(200, "application/json", "{\"half\":");
    throw std::runtime_error("boom " + ctx.Param("id"));
  });
  // An int is not a std::exception, so a catch for that type alone would let it escape from
  // Handle.
  engine.GET("/odd", [](Context&) { throw 42; });
  // The reply already names a file to be deleted after sending. The exception discards that reply,
  // so the file has to be removed on this path as well or it would stay on disk.
  engine.GET("/file", [&](Context& ctx) {
    ctx.File(temp.string(), "application/octet-stream", "export.xlsx", true);
    throw std::runtime_error("after the file");
  });
  engine.GET("/ok", Reply("ok"));

  ::testing::internal::CaptureStderr();
  Response failed = engine.Handle(MakeRequest("GET", "/fail/7"));
  Response odd = engine.Handle(MakeRequest("GET", "/odd"));
  Response file = engine.Handle(MakeRequest("GET", "/file"));
  std::string log = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.body, "");
  EXPECT_EQ(failed.HeaderValue("Content-Type"), "");
  EXPECT_EQ(failed.HeaderValue("Access-Control-Allow-Credentials"), "true");
  EXPECT_NE(log.find("boom 7"), std::string::npos);
  // The log names the route pattern, not just the path /fail/7 that was asked for.
  EXPECT_NE(log.find("/fail/:id"), std::string::npos);
  EXPECT_EQ(odd.status, 500);
  EXPECT_EQ(file.status, 500);
  EXPECT_EQ(file.bodyFile, "");
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_EQ(engine.Handle(MakeRequest("GET", "/ok")).body, "ok");
}

TEST(EngineRecoveryTest, RunningOutOfMemoryAnswers500WithAMessage) {
  Engine engine;
  engine.GET("/huge", [](Context& ctx) {
    // 2^62 is below the vector's size limit on common 64-bit libraries, so the allocation itself
    // fails with std::bad_alloc rather than the length check with std::length_error.
    std::vector<char> cells(size_t{1} << 62);  // more than any machine can give
    ctx.Data(200, "text/plain", std::string(cells.begin(), cells.begin() + 1));
  });
  ::testing::internal::CaptureStderr();
  Response response = engine.Handle(MakeRequest("GET", "/huge"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.HeaderValue("Content-Type"), "application/json; charset=utf-8");
  // Other exceptions give a 500 with an empty body; running out of memory gives JSON that a client
  // can show.
  auto body = nlohmann::json::parse(response.body);
  EXPECT_EQ(body["code"], 500);
  EXPECT_EQ(body["msg"], "服务器内存不足，请求未完成");
}

TEST(EngineInputTest, OversizedBodiesAndUndecodablePathsRunNoHandler) {
  int ran = 0;
  Engine engine;
  engine.SetMaxBodyBytes(16);
  // Engine-wide middleware runs for unmatched paths too, so `ran` counts each request that gets as
  // far as a handler chain.
  engine.Use([&](Context& ctx) {
    ++ran;
    ctx.Next();
  });
  engine.POST("/upload", Reply("up"));
  engine.NoRoute(Reply("fallback"));

  // The cap is inclusive: 16 bytes pass and 17 are refused.
  EXPECT_EQ(engine.Handle(MakeRequest("POST", "/upload", std::string(16, 'x'))).status, 200);
  EXPECT_EQ(engine.Handle(MakeRequest("POST", "/upload", std::string(17, 'x'))).status, 413);
  // Broken escapes, an encoded NUL and targets without a leading slash are all refused before
  // NoRoute could answer. The slash must be literal: %2Fupload fails although it decodes to
  // /upload.
  for (const char* target : {"/a%zz", "/a%0", "/up%00load", "relative", "*", "%2Fupload"})
    EXPECT_EQ(engine.Handle(MakeRequest("GET", target)).status, 400) << target;
  EXPECT_EQ(ran, 1);
}

TEST(EngineInputTest, JsonAndFormBodiesHaveASmallerCapThanUploads) {
  int ran = 0;
  Engine engine;
  engine.POST("/save", [&](Context& ctx) {
    ++ran;
    ctx.Data(200, "text/plain", "saved");
  });
  const size_t cap = Engine::kDefaultMaxPlainBodyBytes;
  // Two brackets around cap - 2 blanks make valid JSON of exactly the cap, so one more blank
  // crosses it.
  std::string json = "[" + std::string(cap - 2, ' ') + "]";
  const Header jsonType{"Content-Type", "application/json"};
  const Header formType{"Content-Type", "application/x-www-form-urlencoded"};
  EXPECT_EQ(engine.Handle(MakeRequest("POST", "/save", json, {jsonType})).status, 200);
  EXPECT_EQ(engine.Handle(MakeRequest("POST", "/save", json + " ", {jsonType})).status, 413);
  EXPECT_EQ(engine.Handle(MakeRequest("POST", "/save", std::string(cap + 1, 'x'), {formType})).status, 413);
  EXPECT_EQ(engine.Handle(MakeRequest("POST", "/save", std::string(cap + 1, 'x'))).status, 413);
  // Twice the plain cap still passes as multipart, which has the larger limit.
  std::string upload = testing::MultipartBody("remark", "", "file", "a.xlsx", std::string(2 * cap, 'x'));
  EXPECT_EQ(engine.Handle(MakeRequest("POST", "/save", upload, {testing::kMultipartType})).status, 200);
  EXPECT_EQ(ran, 2);
  // The media type is compared without regard to case, and parameters such as boundary or charset
  // do not change the cap.
  EXPECT_EQ(engine.BodyCapFor("Multipart/Form-Data; boundary=XyZ"), Engine::kDefaultMaxBodyBytes);
  EXPECT_EQ(engine.BodyCapFor("application/json; charset=utf-8"), cap);
}

TEST(EngineConcurrencyTest, HandleServesManyThreadsAtOnce) {
  Engine engine;
  // Each id travels through the context's own storage, so a context shared between requests would
  // hand one thread another's id.
  engine.Use([](Context& ctx) {
    ctx.Set("id", ctx.Param("id"));
    ctx.Next();
  });
  engine.GET("/item/:id", [](Context& ctx) { ctx.Data(200, "text/plain", *ctx.GetAs<std::string>("id")); });

  // No request is made before the threads start, so the first Handle call, the one that closes
  // registration, also happens under contention.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        // The ids never repeat across threads, since i stays below 1000: thread 2 uses 2000 to
        // 2299.
        std::string id = std::to_string(t * 1000 + i);
        if (engine.Handle(MakeRequest("GET", "/item/" + id)).body != id) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace cv::http
