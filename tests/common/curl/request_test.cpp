/*
 * Sends requests through a client to a fake server and checks both ends: what the server recorded
 * and what Send returned. A 404 still yields its body as a success, while an address, header,
 * connection or time problem gives a failed result. The tables set up their options first and send
 * them in a loop, so deadlines, which depend on the moment of sending, are filled in there.
 */
#include "common/curl/request.h"

#include <gtest/gtest.h>

#include "support/fake_http_server.h"

namespace cv::curl {
namespace {

using namespace std::chrono_literals;
using testing::FakeHttpServer;

TEST(RequestTest, GetMergesTheQueryAndAnswersTheBodyWhateverTheStatus) {
  FakeHttpServer server;
  server.On("/q", {404, R"({"missing":true})"});
  RequestOptions options;
  options.Url = server.BaseUrl() + "/q?b=1&a=x";
  options.Query = {{"b", "2"}, {"c", "x y&z"}};
  options.Headers = {{"referer", "https://example.test"}};
  auto body = NewClient(1s).Send(options);
  ASSERT_TRUE(body) << body.error();
  EXPECT_EQ(*body, R"({"missing":true})");
  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  // Keys come out sorted, b from Query replaces b=1 of the address, and a space is written as %20
  // rather than +.
  EXPECT_EQ(seen[0].query, "a=x&b=2&c=x%20y%26z");
  EXPECT_EQ(seen[0].headers["referer"], "https://example.test");
}

TEST(RequestTest, PostSendsTheLastApplicableBodyWithoutAContentTypeOfItsOwn) {
  FakeHttpServer server;
  server.On("/p", {200, "ok"});
  // An empty raw text stands for no raw body, as the form case shows; json and form are absent
  // through nullopt.
  auto post = [](std::string method, std::optional<nlohmann::json> json, std::optional<TextMap> form, std::string raw) {
    RequestOptions o;
    o.Method = std::move(method);
    o.JsonBody = std::move(json);
    o.Form = std::move(form);
    o.RawBody = std::move(raw);
    return o;
  };
  const nlohmann::json json = {{"a", 1}};
  struct Case {
    const char* name;
    RequestOptions options;
    std::string body;
  } cases[] = {
      {"raw over form and json", post("POST", json, TextMap{{"k", "v"}}, "raw"), "raw"},
      {"form over json", post("Post", json, TextMap{{"k", "v w"}}, ""), "k=v%20w"},
      {"json", post("post", json, std::nullopt, ""), R"({"a":1})"},
      {"none", post("post", std::nullopt, std::nullopt, ""), ""},
  };
  for (auto& c : cases) {
    c.options.Url = server.BaseUrl() + "/p";
    auto body = NewClient(1s).Send(c.options);
    ASSERT_TRUE(body) << c.name << ": " << body.error();
    auto seen = server.Requests().back();
    EXPECT_EQ(seen.method, "POST") << c.name;
    EXPECT_EQ(seen.body, c.body) << c.name;
    EXPECT_EQ(seen.headers.count("content-type"), 0u) << c.name;
  }
}

TEST(RequestTest, FailuresAreErrorsAndNothingIsSentPastTheDeadline) {
  FakeHttpServer server;
  server.On("/slow", {200, "late", 2s});
  server.On("/fast", {200, "ok"});
  std::string closedPort;
  {
    FakeHttpServer closed;
    // The address is kept after its server is destroyed at the end of this block, so nothing
    // should be listening there.
    closedPort = closed.BaseUrl();
  }
  auto get = [](std::string url, TextMap headers = {}) {
    RequestOptions o;
    o.Url = std::move(url);
    o.Headers = std::move(headers);
    return o;
  };
  struct Case {
    const char* name;
    RequestOptions options;
    std::optional<std::chrono::milliseconds> deadlineIn;  // from the moment of sending
  } cases[] = {
      {"unparsable address", get("http://exa mple.test/"), {}},
      {"other scheme", get("file:///etc/passwd"), {}},
      {"header with a line break", get(server.BaseUrl() + "/fast", {{"X-A", "1\r\nX-B: 2"}}), {}},
      {"no connection", get(closedPort + "/fast"), {}},
      {"client time limit", get(server.BaseUrl() + "/slow"), {}},
      {"deadline", get(server.BaseUrl() + "/slow"), 100ms},
      {"deadline passed", get(server.BaseUrl() + "/fast"), -1ms},
  };
  for (auto& c : cases) {
    auto started = Clock::now();
    // Context is a point in time, not a span; setting it just before sending keeps the earlier
    // cases from using it up.
    if (c.deadlineIn) c.options.Context = started + *c.deadlineIn;
    // With a deadline the client's own limit is raised to 5s so that it cannot be what ends the
    // request; without one, 150ms runs out long before the 2s reply.
    auto body = NewClient(c.deadlineIn ? 5s : 150ms).Send(c.options);
    EXPECT_FALSE(body.ok()) << c.name;
    EXPECT_LT(Clock::now() - started, 1s) << c.name;
  }
  // Only the two slow requests reached the server.
  EXPECT_EQ(server.Requests().size(), 2u);
}

}  // namespace
}  // namespace cv::curl
