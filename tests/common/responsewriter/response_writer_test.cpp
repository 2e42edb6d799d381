/*
 * Checks that the response body can be copied without changing the response. One handler serves
 * two routes, bare and behind a middleware that installs a ResponseWriter, and the two replies are
 * compared.
 */
#include "common/responsewriter/response_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/http/context.h"
#include "framework/http/engine.h"
#include "framework/http/message.h"
#include "framework/http/test_requests.h"

namespace cv::responsewriter {
namespace {

TEST(ResponseWriterTest, PassesEverythingOnAndKeepsTheBody) {
  auto handler = [](cv::http::Context& ctx) {
    ctx.Header("X-Trace", "1");
    ctx.JSON(200, {{"code", 500}, {"msg", "密码错误"}});
  };
  std::string copied;
  cv::http::Engine engine;
  engine.POST("/plain", handler);
  engine.POST(
      "/copied",
      [&](cv::http::Context& ctx) {
        // Installed before Next so that it is in place when the handler writes; Body is complete
        // only after Next returns.
        auto copy = ResponseWriter::InstallOn(ctx);
        ctx.Next();
        copied = copy->Body;
        // This is the HTTP status. The 500 in the JSON is the application's own code and leaves it
        // at 200.
        EXPECT_EQ(copy->Status(), 200);
        EXPECT_EQ(copy->HeaderValue("X-Trace"), "1");
      },
      handler);

  cv::http::Response plain = engine.Handle(cv::http::testing::MakeRequest("POST", "/plain"));
  cv::http::Response viaCopy = engine.Handle(cv::http::testing::MakeRequest("POST", "/copied"));
  EXPECT_EQ(viaCopy.body, plain.body);
  EXPECT_EQ(viaCopy.headers.size(), plain.headers.size());
  EXPECT_EQ(copied, plain.body);
  auto reply = nlohmann::json::parse(copied);
  EXPECT_EQ(reply["code"], 500);
  EXPECT_EQ(reply["msg"], "密码错误");
}

}  // namespace
}  // namespace cv::responsewriter
