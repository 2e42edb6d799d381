/*
 * Checks the JSON envelope twice: as the value Body builds, and as the text that Json sends
 * through a real Engine. The second test compares the two, so any difference between the sent text
 * and Body's dump fails.
 */
#include "framework/response/response.h"

#include <gtest/gtest.h>

#include "framework/http/context.h"
#include "framework/http/engine.h"
#include "framework/http/message.h"

namespace cv::response {

TEST(ResponseTest, EnvelopeKeepsCodeAndMsgAndSortsKeys) {
  EXPECT_EQ(NewSuccess().Body().dump(), R"({"code":200,"msg":"成功"})");
  EXPECT_EQ(NewError().SetMsg("坏了").Body().dump(), R"({"code":500,"msg":"坏了"})");

  auto r = NewSuccess();
  // Data keys named code or msg lose to the envelope's own values; for other keys the last write
  // wins, so data ends as 2.
  r.SetData("code", 1).SetData("msg", "x").SetDataMap({{"code", 2}, {"msg", "y"}, {"a", 1}});
  r.SetData("data", 1).SetData("data", 2);
  EXPECT_EQ(r.Body().dump(), R"({"a":1,"code":200,"data":2,"msg":"成功"})");

  auto page = NewSuccess().SetPageData(nlohmann::json::array(), 0);
  EXPECT_EQ(page.Body().dump(), R"({"code":200,"msg":"成功","rows":[],"total":0})");
}

TEST(ResponseTest, TheReplyIsTheBodyAsText) {
  // Sets Data directly, without going through SetData or SetDataMap.
  auto withData = [](nlohmann::json data) {
    auto r = NewSuccess();
    r.Data = std::move(data);
    return r;
  };
  const Response cases[] = {
      NewSuccess(),
      NewError().SetStatus(201).SetCode(601).SetMsg("坏\xff了\"\n"),  // bad UTF-8 is replaced
      NewSuccess().SetPageData({{{"b", 1}, {"a", "x"}}}, 7),
      withData({{"a", 1}, {"co", 2}, {"code", 9}, {"d", nullptr}, {"msg2", "m"}, {"z", {1, 2}}}),
      withData({{"msg", "own"}}),
  };
  for (const auto& r : cases) {
    http::Engine engine;
    engine.GET("/", [&](http::Context& ctx) { r.Json(ctx); });
    http::Response reply = engine.Handle(http::Request{"GET", "/"});
    EXPECT_EQ(reply.status, r.Status);
    EXPECT_EQ(reply.HeaderValue("Content-Type"), "application/json; charset=utf-8");
    // The default error handler would throw on the \xff byte; replace puts U+FFFD there instead.
    EXPECT_EQ(reply.body, r.Body().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
}

}  // namespace cv::response
