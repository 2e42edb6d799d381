#include "framework/http/loopback_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "app/router/fallback.h"
#include "framework/assets/assets.h"
#include "framework/http/context.h"
#include "framework/http/engine.h"
#include "support/temp_dir.h"

namespace cv::http {
namespace {

// A plain socket to the listener, for what the library's client cannot do: send a head
// byte by byte, stay idle, send no Content-Length.
class RawConnection {
 public:
  // A constructor cannot use ASSERT macros, so the outcome of connect is kept for the test to
  // check through connected().
  explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The limit holds for each single recv, so a silent server makes a test fail instead of hang.
    timeval wait{2, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { close(fd_); }
  // The object owns the descriptor, and a copy would close it a second time. This also rules out
  // moving, which is why the tests keep connections in unique_ptr.
  RawConnection(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  bool Send(std::string_view bytes) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
    // could end the whole test process. A partial write counts as failure too.
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
  }
  // What arrives until the reply holds `until` or the peer closes or 2 s pass.
  std::string Receive(std::string_view until = "") {
    std::string got;
    char buffer[4096];
    // The search covers everything received so far, so a marker split over two reads is still
    // found. With an empty `until` only a close or a time-out ends the loop.
    while (until.empty() || got.find(until) == std::string::npos) {
      ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      got.append(buffer, size_t(n));
    }
    return got;
  }
  // Whether the peer has closed the connection (a read gives end of file or an error).
  bool ClosedByPeer() {
    char byte;
    // Waits up to 2 s, and only a return of 0, the end of the stream, counts as closed. A pending
    // byte is consumed and gives false, so take the reply with Receive first.
    return recv(fd_, &byte, 1, 0) == 0;
  }

 private:
  int fd_;
  bool connected_ = false;
};

class LoopbackServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.GET("/api/echo/:id", [](Context& ctx) {
      ctx.Header("X-Injected", "a\r\nSet-Cookie: stolen=1");
      ctx.Data(200, "text/plain; charset=utf-8", ctx.Param("id") + "?" + ctx.Query("q") + "@" + ctx.ClientIP());
    });
    engine_.POST("/api/upload", [](Context& ctx) {
      auto file = ctx.FormFile("file");
      if (!file) return ctx.Data(200, "text/plain", file.error());
      ctx.Data(200, "application/octet-stream",
               ctx.PostForm("remark") + "|" + file->fileName + "|" + std::string(file->content));
    });
    engine_.POST("/api/form", [&](Context& ctx) {
      ++formCalls_;
      ctx.Data(200, "text/plain", std::to_string(ctx.PostForm("text").size()));
    });
    auto download = [&](Context& ctx) { ctx.File(export_.string(), "application/octet-stream", "导出.xlsx", true); };
    engine_.GET("/api/export", download);
    engine_.HEAD("/api/export", download);
    auto kept = [&](Context& ctx) { ctx.File(kept_.string(), "application/pdf", "", false); };
    engine_.GET("/api/kept", kept);
    engine_.HEAD("/api/kept", kept);
  }

  // Starts a server on a free port (after the test has finished registering routes).
  LoopbackServer& Start(bool headless = false) {
    LoopbackOptions options;
    // Port 0 lets the system pick a free one, which port() reports after the start.
    options.port = 0;
    options.headless = headless;
    return Start(options);
  }
  LoopbackServer& Start(LoopbackOptions options) {
    server_ = std::make_unique<LoopbackServer>(engine_, options);
    Status started = server_->Start();
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a reference.
    EXPECT_TRUE(started.ok()) << started.message();
    return *server_;
  }

  // A server with room for `places` connections at once.
  LoopbackServer& StartWithPlaces(std::size_t places) {
    LoopbackOptions options;
    options.port = 0;
    options.maxConnections = places;
    return Start(options);
  }

  // Each call makes a new client and so a new connection; a test that needs to reuse a connection
  // keeps the client in a variable. Call it only after Start, as it reads the port from `server_`.
  httplib::Client Client() { return httplib::Client("127.0.0.1", server_->port()); }

  cv::testing::TempDir folder_;
  std::filesystem::path export_ = folder_.Write("export.xlsx", std::string("PK\x03\x04\0\0cells", 11));
  std::filesystem::path kept_ = folder_.Write("kept.pdf", "%PDF-0123456789");
  int formCalls_ = 0;
  Engine engine_;
  std::unique_ptr<LoopbackServer> server_;
};

TEST_F(LoopbackServerTest, AnswersThroughTheEngineAndDropsUnsafeHeaders) {
  Start();
  auto reply = Client().Get("/api/echo/%E5%90%88?q=a%20b");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "合?a b@127.0.0.1");
  EXPECT_EQ(reply->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_FALSE(reply->has_header("X-Injected"));
  EXPECT_FALSE(reply->has_header("Set-Cookie"));
  EXPECT_EQ(Client().Get("/nothing")->status, 404);
}

TEST_F(LoopbackServerTest, RefusesRequestsAddressedToAnotherHost) {
  Start();
  std::string port = std::to_string(server_->port());
  struct Case {
    std::string host;
    int status;
  };
  const Case cases[] = {
      {"127.0.0.1:" + port, 200},
      {"localhost:" + port, 200},
      {"LocalHost:" + port, 200},
      {"evil.example:" + port, 403},
      {"127.0.0.1", 403},
      {"127.0.0.1:1" + port, 403},
      {"localhost.evil.example:" + port, 403},
  };
  for (const Case& c : cases) {
    auto reply = Client().Get("/api/echo/1", {{"Host", c.host}});
    ASSERT_TRUE(reply) << c.host;
    EXPECT_EQ(reply->status, c.status) << c.host;
  }
}

TEST_F(LoopbackServerTest, HandsMultipartAndLargeFormsOverAsRawBodies) {
  Start();
  // Holds a NUL, line breaks and "--", the pieces multipart boundaries are made of, so the content
  // only comes back equal if it is split at the true boundary and nowhere else.
  std::string binary("\x89PNG\r\n\0--\r\n", 11);
  httplib::MultipartFormDataItems items{{"remark", "备注", "", ""}, {"file", binary, "头像.png", "image/png"}};
  auto upload = Client().Post("/api/upload", items);
  ASSERT_TRUE(upload);
  EXPECT_EQ(upload->status, 200);
  EXPECT_EQ(upload->body, "备注|头像.png|" + binary);

  std::string text(20000, 'x');
  auto form = Client().Post("/api/form", "text=" + text, "application/x-www-form-urlencoded");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->status, 200);
  EXPECT_EQ(form->body, "20000");
}

TEST_F(LoopbackServerTest, BodiesOverTheCapAnswer413WithoutReachingAHandler) {
  // The cap is set on the engine, yet the server must apply it as well. With the 5 bytes of
  // "text=", the bodies are 1005 and 2005 bytes against a cap of 1024.
  engine_.SetMaxBodyBytes(1024);
  Start();
  auto small = Client().Post("/api/form", "text=" + std::string(1000, 'x'), "application/x-www-form-urlencoded");
  auto large = Client().Post("/api/form", "text=" + std::string(2000, 'x'), "application/x-www-form-urlencoded");
  ASSERT_TRUE(small && large);
  EXPECT_EQ(small->status, 200);
  EXPECT_EQ(large->status, 413);
  EXPECT_EQ(formCalls_, 1);
}

TEST_F(LoopbackServerTest, AJsonBodyOverThePlainCapIsRefusedUnread) {
  Start();
  // The brackets come on top of a full cap of blanks, so the body is two bytes too long.
  std::string json = "[" + std::string(Engine::kDefaultMaxPlainBodyBytes, ' ') + "]";
  auto large = Client().Post("/api/form", json, "application/json");
  ASSERT_TRUE(large);
  EXPECT_EQ(large->status, 413);
  EXPECT_EQ(formCalls_, 0);
}

TEST_F(LoopbackServerTest, ARequestWithoutLengthHasAnEmptyBody) {
  Start();
  RawConnection raw(server_->port());
  ASSERT_TRUE(raw.connected());
  std::string host = "Host: 127.0.0.1:" + std::to_string(server_->port()) + "\r\n";
  // With neither Content-Length nor Transfer-Encoding an HTTP request has no body, so the server
  // must answer at once and not wait for more bytes.
  ASSERT_TRUE(raw.Send("POST /api/form HTTP/1.1\r\n" + host + "\r\n"));
  // The marker joins the blank line that ends the head to the "0" the handler gives for an empty
  // field.
  std::string reply = raw.Receive("\r\n\r\n0");
  EXPECT_TRUE(reply.starts_with("HTTP/1.1 200")) << reply;
  EXPECT_TRUE(reply.ends_with("\r\n\r\n0")) << reply;  // the form's text is empty
  EXPECT_EQ(formCalls_, 1);
}

// Replies leave header and body together: no reply on a kept-alive connection waits for
// the client's delayed acknowledgement (about 40 ms each).
TEST_F(LoopbackServerTest, AKeptAliveConnectionAnswersEachRequestAtOnce) {
  Start();
  httplib::Client client = Client();
  client.set_keep_alive(true);
  // Opens the connection before the clock starts, so the loop measures only requests on a
  // connection already in use.
  ASSERT_TRUE(client.Get("/api/echo/0"));
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < 50; ++i) {
    auto reply = client.Get("/api/echo/" + std::to_string(i));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));  // 2 s and more when they wait
}

// 200 clients sending a head a byte at a time and 100 idle kept-alive connections do not
// keep anyone else waiting.
TEST_F(LoopbackServerTest, SlowAndIdleConnectionsHoldNoWorker) {
  Start();
  std::string head = "GET /api/echo/1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server_->port()) + "\r\n\r\n";
  std::vector<std::unique_ptr<RawConnection>> idle, slow;
  for (int i = 0; i < 100; ++i) {
    idle.push_back(std::make_unique<RawConnection>(server_->port()));
    ASSERT_TRUE(idle.back()->Send(head));
    // Reading the whole reply first leaves the connection truly idle between two requests, not in
    // the middle of one.
    ASSERT_NE(idle.back()->Receive("@127.0.0.1").find("200 OK"), std::string::npos);
  }
  for (int i = 0; i < 200; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server_->port()));
    ASSERT_TRUE(slow.back()->connected());
  }
  // Goes round all 200 connections once per byte, so each has sent just "GET" when the ordinary
  // client arrives.
  for (size_t sent = 0; sent < 3; ++sent)
    for (auto& connection : slow) ASSERT_TRUE(connection->Send(head.substr(sent, 1)));

  httplib::Client client = Client();
  // Short limits turn a held-up request into a failed one within about a second.
  client.set_connection_timeout(1);
  client.set_read_timeout(1);
  auto begin = std::chrono::steady_clock::now();
  auto reply = client.Get("/api/echo/2");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
  for (auto& connection : slow) EXPECT_TRUE(connection->Send(head.substr(3, 1)));  // all still open
}

TEST_F(LoopbackServerTest, AHeadMustArriveWholeWithinItsDeadline) {
  LoopbackOptions options;
  options.port = 0;
  options.headTimeout = std::chrono::milliseconds(300);
  Start(options);
  RawConnection trickle(server_->port());
  std::string head = "GET /api/echo/1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server_->port()) + "\r\n\r\n";
  // A byte every 50 ms would keep a per-read time-out from ever running out.
  bool closed = false;
  // The last byte is left out, so the head is never complete. Some 50 bytes at 50 ms each take
  // about 2.5 s, far beyond the 300 ms deadline.
  for (size_t i = 0; i < head.size() - 1 && !closed; ++i) {
    closed = !trickle.Send(head.substr(i, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The close can show in two ways: a later send fails, or the sends still succeed and the next
  // read finds the end of the stream.
  EXPECT_TRUE(closed || trickle.ClosedByPeer());
  EXPECT_EQ(Client().Get("/api/echo/1")->status, 200);
}

// A full table makes room by closing the connection that has waited longest for a head,
// whether it never sent one, sent part of one, or was kept alive after a reply.
TEST_F(LoopbackServerTest, AFullTableClosesTheLongestWaitingForTheNewConnection) {
  StartWithPlaces(3);
  std::string head = "GET /api/echo/1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server_->port()) + "\r\n\r\n";
  struct Case {
    const char* name;
    std::string sent;  // before the new connection comes
    bool answered;     // whether a reply came to what was sent
  };
  const Case cases[] = {
      {"head-less", "", false},
      {"part of a head", head.substr(0, 10), false},
      {"kept alive", head, true},
  };
  for (const Case& c : cases) {
    // The three connections fill the table in order, so front() has waited longest and back() the
    // shortest time. The client's connection is then the fourth.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
      held.push_back(std::make_unique<RawConnection>(server_->port()));
      ASSERT_TRUE(held.back()->connected()) << c.name;
      if (!c.sent.empty()) {
        ASSERT_TRUE(held.back()->Send(c.sent)) << c.name;
      }
      if (c.answered) {
        ASSERT_NE(held.back()->Receive("@127.0.0.1").find("200 OK"), std::string::npos) << c.name;
      }
    }
    httplib::Client client = Client();
    client.set_connection_timeout(1);
    client.set_read_timeout(1);
    auto reply = client.Get("/api/echo/2");
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(reply->status, 200) << c.name;
    EXPECT_TRUE(held.front()->ClosedByPeer()) << c.name;
    // The newest keeps its place and is served.
    ASSERT_TRUE(held.back()->Send(head.substr(c.answered ? 0 : c.sent.size()))) << c.name;
    // The send above completes what each case began: after a 10-byte part only the rest of the
    // head follows, while a connection that was already answered sends a whole new request.
    EXPECT_NE(held.back()->Receive("@127.0.0.1").find("200 OK"), std::string::npos) << c.name;
  }
}

// A head for another site's name is answered before its body: a body that never comes
// holds nothing.
TEST_F(LoopbackServerTest, AForeignHostIsRefusedBeforeTheBody) {
  Start();
  RawConnection raw(server_->port());
  ASSERT_TRUE(raw.Send("POST /api/form HTTP/1.1\r\nHost: evil.example:" + std::to_string(server_->port()) +
                       "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 1000000\r\n\r\n"));
  std::string reply = raw.Receive("unexpected Host");
  EXPECT_TRUE(reply.starts_with("HTTP/1.1 403")) << reply;
  EXPECT_EQ(formCalls_, 0);
}

// A body must keep a pace: one that trickles is closed, one that comes at the least pace is
// read whole.
TEST_F(LoopbackServerTest, ABodyBelowTheLeastPaceIsClosed) {
  LoopbackOptions options;
  options.port = 0;
  options.rateWindow = std::chrono::milliseconds(200);
  options.minBodyBytes = 1024;
  Start(options);
  std::string head = "POST /api/form HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server_->port()) +
                     "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 24005\r\n\r\n";
  RawConnection trickle(server_->port()), steady(server_->port());
  ASSERT_TRUE(trickle.Send(head + "text=") && steady.Send(head + "text="));
  bool closed = false;
  for (int i = 0; i < 12; ++i) {  // 100 bytes per 100 ms: 200 per window
    closed = closed || !trickle.Send(std::string(100, 'x'));
    ASSERT_TRUE(steady.Send(std::string(2000, 'x')));  // 4,000 per window
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(closed || trickle.ClosedByPeer());
  EXPECT_NE(steady.Receive("\r\n\r\n24000").find("200 OK"), std::string::npos);
  EXPECT_EQ(formCalls_, 1);
}

// A full table makes room by closing the connection that has received the fewest bytes
// lately, whatever it is doing (silent, in a head, in a body) and however new.
TEST_F(LoopbackServerTest, AFullTableClosesTheConnectionThatReceivedTheFewestBytesLately) {
  StartWithPlaces(3);
  std::string host = "Host: 127.0.0.1:" + std::to_string(server_->port()) + "\r\n";
  std::string head = "POST /api/form HTTP/1.1\r\n" + host +
                     "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 5005\r\n\r\n";
  auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
  RawConnection body(server_->port());  // the oldest, in a body of 4,000 bytes so far
  ASSERT_TRUE(body.Send(head + "text=" + std::string(4000, 'x')));
  RawConnection longHead(server_->port());  // 60 bytes of a head
  ASSERT_TRUE(longHead.Send(head.substr(0, 60)));
  RawConnection shortHead(server_->port());  // 10 bytes of a head
  ASSERT_TRUE(shortHead.Send(head.substr(0, 10)));
  settle();

  RawConnection silent(server_->port());
  EXPECT_TRUE(shortHead.ClosedByPeer());
  settle();
  RawConnection next(server_->port());
  EXPECT_TRUE(silent.ClosedByPeer());  // the newcomer that sends nothing goes next
  ASSERT_TRUE(next.Send(head.substr(0, 20)));
  settle();
  RawConnection last(server_->port());
  EXPECT_TRUE(next.ClosedByPeer());
  settle();
  RawConnection after(server_->port());
  EXPECT_TRUE(last.ClosedByPeer());
  EXPECT_TRUE(longHead.Send(head.substr(60)));  // still open

  ASSERT_TRUE(body.Send(std::string(1000, 'x')));
  EXPECT_NE(body.Receive("\r\n\r\n5000").find("200 OK"), std::string::npos);
}

// A connection whose request is being handled keeps its place; with every place so, a new
// connection is closed at once.
TEST_F(LoopbackServerTest, ARunningHandlerKeepsItsPlace) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  engine_.GET("/api/slow", [released](Context& ctx) {
    released.wait();
    ctx.Data(200, "text/plain", "done");
  });
  StartWithPlaces(2);
  std::string get = "GET /api/slow HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server_->port()) + "\r\n\r\n";
  RawConnection first(server_->port()), second(server_->port());
  ASSERT_TRUE(first.Send(get) && second.Send(get));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // both handlers run

  RawConnection extra(server_->port());
  EXPECT_TRUE(extra.ClosedByPeer());
  release.set_value();
  EXPECT_NE(first.Receive("done").find("200 OK"), std::string::npos);
  EXPECT_NE(second.Receive("done").find("200 OK"), std::string::npos);
}

TEST_F(LoopbackServerTest, StreamsFileBodiesWholeAndDeletesThemWhenAsked) {
  Start();
  std::string content = std::string("PK\x03\x04\0\0cells", 11);
  auto head = Client().Head("/api/export");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Length"), "11");
  EXPECT_EQ(head->body, "");
  // The HEAD reply deletes the file as asked, once it is sent (the client may see the reply
  // first); lay it down again for the GET only after that.
  for (int i = 0; i < 200 && std::filesystem::exists(export_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(std::filesystem::exists(export_));
  // Same folder and name as before, so the handler finds the new file under `export_`.
  folder_.Write("export.xlsx", content);

  // The Range header is expected to have no effect: the reply is a 200 with all 11 bytes, not a
  // 206 with two.
  auto reply = Client().Get("/api/export", {{"Range", "bytes=0-1"}});
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, content);
  EXPECT_EQ(reply->get_header_value("Content-Type"), "application/octet-stream");
  // The library's client undoes the percent escapes of header values.
  EXPECT_EQ(reply->get_header_value("Content-Disposition"),
            "attachment; filename=\"__.xlsx\"; filename*=UTF-8''导出.xlsx");
  for (int i = 0; i < 200 && std::filesystem::exists(export_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(std::filesystem::exists(export_));

  // The GET used up the file, and a download whose file is missing answers 404.
  auto gone = Client().Get("/api/export");
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->status, 404);
}

TEST_F(LoopbackServerTest, SendsThePartOfAFileARangeAsksFor) {
  Start();
  auto part = Client().Get("/api/kept", {{"Range", "bytes=5-8"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->body, "0123");
  EXPECT_EQ(part->get_header_value("Content-Length"), "4");
  EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 5-8/15");
  EXPECT_EQ(part->get_header_value("Content-Type"), "application/pdf");

  auto tail = Client().Get("/api/kept", {{"Range", "bytes=-3"}});
  ASSERT_TRUE(tail);
  EXPECT_EQ(tail->status, 206);
  EXPECT_EQ(tail->body, "789");

  auto past = Client().Get("/api/kept", {{"Range", "bytes=15-"}});
  ASSERT_TRUE(past);
  EXPECT_EQ(past->status, 416);
  EXPECT_EQ(past->get_header_value("Content-Range"), "bytes */15");

  auto head = Client().Head("/api/kept");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Length"), "15");
  std::string modified = head->get_header_value("Last-Modified");
  EXPECT_TRUE(modified.ends_with(" GMT")) << modified;

  auto same = Client().Get("/api/kept", {{"If-Modified-Since", modified}});
  ASSERT_TRUE(same);
  EXPECT_EQ(same->status, 304);
  EXPECT_EQ(same->body, "");
  auto whole = Client().Get("/api/kept", {{"If-Modified-Since", "Sun, 06 Nov 1994 08:49:37 GMT"}});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->body, "%PDF-0123456789");
}

TEST_F(LoopbackServerTest, HeadlessServesTheEmbeddedPagesAheadOfTheEngine) {
  // Has to come before any request, since the engine refuses new routes once it has handled one.
  cv::router::InstallFallback(engine_, "/upFiles", "/tempPic");
  std::string asset;
  // Takes the first embedded file that is not the index page. The table stores paths without a
  // leading slash, so one is added for the request.
  for (size_t i = 0; i < cv::assets::kEmbeddedCount && asset.empty(); ++i)
    if (cv::assets::kEmbedded[i].path != "index.html") asset = "/" + std::string(cv::assets::kEmbedded[i].path);
  ASSERT_FALSE(asset.empty());
  std::string index(*cv::assets::Find("index.html"));

  Start(true);
  auto root = Client().Get("/");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->status, 200);
  EXPECT_EQ(root->body, index);
  EXPECT_EQ(root->get_header_value("Content-Type"), "text/html; charset=utf-8");
  auto file = Client().Get(asset);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->status, 200);
  EXPECT_EQ(file->body, *cv::assets::Find(asset));
  EXPECT_EQ(file->get_header_value("Content-Type"), cv::assets::ContentType(asset));
  // A path that names no embedded file gets the index page, but this does not extend to /api: an
  // asset's path put under it is a 404.
  EXPECT_EQ(Client().Get("/contract/list")->body, index);
  EXPECT_EQ(Client().Get("/api/echo/2")->status, 200);
  EXPECT_EQ(Client().Get("/api" + asset)->status, 404);
  // The Host check applies to the embedded pages as well, not only to what the engine answers.
  EXPECT_EQ(Client().Get("/", {{"Host", "evil.example"}})->status, 403);
}

TEST_F(LoopbackServerTest, WithoutHeadlessTheEmbeddedFilesAreLeftToTheShell) {
  Start(false);
  // No fallback is installed in this test, so the engine has no route for the path and answers its
  // plain 404.
  EXPECT_EQ(Client().Get("/index.html")->status, 404);
}

TEST_F(LoopbackServerTest, APortInUseIsAnErrorAndStopEndsServing) {
  LoopbackServer& first = Start();
  // Asks for the very port `first` is listening on, so its Start must fail with a message that
  // names the port.
  LoopbackServer second(engine_, LoopbackOptions{first.port(), false});
  Status taken = second.Start();
  ASSERT_FALSE(taken.ok());
  EXPECT_NE(taken.message().find(std::to_string(first.port())), std::string::npos);
  EXPECT_FALSE(first.Start().ok());  // a server starts once

  EXPECT_EQ(Client().Get("/api/echo/1")->status, 200);
  first.Stop();
  // A second Stop must do no harm, as callers may stop a server that has already stopped.
  first.Stop();
  // The result is empty because no HTTP reply came at all; an error status would still count as a
  // reply.
  EXPECT_FALSE(Client().Get("/api/echo/1"));
}

}  // namespace
}  // namespace cv::http
