// The loopback listener under a small JSON route: the first request of a fresh connection,
// the median of 1,000 requests on one kept-alive connection, and requests per second on 1
// and on 8 connections at once. Then the same listener while local programs try to hold
// every place (trickled bodies and slow heads that reconnect when closed): how long a page
// and an API request take, and a 100 MB upload. Traffic goes to 127.0.0.1 only and every
// loop is bounded.
//
//   loopback_bench [seconds per throughput run] [trickled bodies] [slow heads]
#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "framework/http/context.h"
#include "framework/http/engine.h"
#include "framework/http/loopback_server.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Requests per second of `connections` clients, each on its own kept-alive connection.
double Throughput(int port, int connections, double seconds) {
  std::atomic<long> done{0};
  auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::thread> clients;
  auto begin = Clock::now();
  for (int i = 0; i < connections; ++i)
    clients.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      for (int n = 0; n < 1'000'000 && Clock::now() < until; ++n) {
        auto reply = client.Get("/api/ping");
        if (!reply || reply->status != 200) std::abort();
        ++done;
      }
    });
  for (auto& client : clients) client.join();
  return double(done) / std::chrono::duration<double>(Clock::now() - begin).count();
}

// Connections that each take a place of the listener and give it as little as they can: a
// POST head with Content-Length 1,000,000 and then a body byte a second, or a head a byte a
// second. A closed one connects again at once.
class Attack {
 public:
  Attack(int port, int trickled, int slow) : port_(port) {
    for (int i = 0; i < trickled + slow; ++i) places_.push_back({-1, i < trickled, 0});
    thread_ = std::thread([this] { Run(); });
  }
  ~Attack() {
    stop_ = true;
    thread_.join();
    for (auto& place : places_)
      if (place.fd >= 0) close(place.fd);
  }
  Attack(const Attack&) = delete;
  Attack& operator=(const Attack&) = delete;

  long reconnects() const { return reconnects_; }

 private:
  struct Place {
    int fd;
    bool trickled;
    size_t sent;  // bytes of the slow head sent so far
  };

  std::string Head(bool trickled) const {
    std::string host = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
    if (trickled)
      return "POST /api/ping HTTP/1.1\r\n" + host +
             "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 1000000\r\n\r\n";
    return "GET /api/ping HTTP/1.1\r\n" + host + "User-Agent: slow\r\n\r\n";
  }

  void Connect(Place& place) {
    place.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(place.fd, reinterpret_cast<sockaddr*>(&address), sizeof address);  // completes in the background
    place.sent = 0;
    pending_.push_back(&place);
  }

  void Send(Place& place) {
    if (place.trickled && place.sent == 0) {
      std::string head = Head(true);
      if (send(place.fd, head.data(), head.size(), MSG_NOSIGNAL | MSG_DONTWAIT) == ssize_t(head.size()))
        place.sent = head.size();
      return;
    }
    std::string head = Head(false);
    char byte = place.trickled ? 'x' : head[std::min(place.sent, head.size() - 3)];  // never ends the head
    if (send(place.fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++place.sent;
  }

  void Run() {
    for (auto& place : places_) Connect(place);
    auto nextTick = Clock::now();
    std::vector<pollfd> watched(places_.size());
    while (!stop_) {
      // A fresh connection sends its first bytes at once, the rest once a second.
      for (Place* place : pending_) Send(*place);
      pending_.clear();
      if (Clock::now() >= nextTick) {
        for (auto& place : places_) Send(place);
        nextTick += std::chrono::seconds(1);
      }
      for (size_t i = 0; i < places_.size(); ++i) watched[i] = {places_[i].fd, POLLIN | POLLRDHUP, 0};
      poll(watched.data(), watched.size(), 50);
      for (size_t i = 0; i < places_.size(); ++i) {
        if (!watched[i].revents) continue;
        char drain[4096];
        if ((watched[i].revents & (POLLIN | POLLRDHUP)) && !(watched[i].revents & (POLLHUP | POLLERR | POLLRDHUP)) &&
            recv(places_[i].fd, drain, sizeof drain, MSG_DONTWAIT) > 0)
          continue;
        close(places_[i].fd);
        ++reconnects_;
        Connect(places_[i]);
      }
    }
  }

  int port_;
  std::vector<Place> places_;
  std::vector<Place*> pending_;
  std::atomic<bool> stop_{false};
  std::atomic<long> reconnects_{0};
  std::thread thread_;
};

// Milliseconds of one request on a fresh connection; a negative figure when it failed
// (reset, refused, or no answer within 5 s).
double TimedGet(int port, const std::string& path) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5);
  client.set_read_timeout(5);
  auto begin = Clock::now();
  auto reply = client.Get(path);
  if (!reply || reply->status != 200) return -1;
  return Milliseconds(Clock::now() - begin);
}

void ReportUnderAttack(const char* what, int port, const std::string& path) {
  std::vector<double> times;
  int failed = 0;
  for (int i = 0; i < 20; ++i) {
    double ms = TimedGet(port, path);
    if (ms < 0) ++failed;
    else times.push_back(ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (times.empty()) {
    std::printf("%s: 20 of 20 failed\n", what);
    return;
  }
  std::printf("%s: median %.1f ms, slowest %.1f ms, %d of 20 failed\n", what, Median(times),
              *std::max_element(times.begin(), times.end()), failed);
}

// An attachment of `bytes` as the upload pages send it: one multipart POST, its body ready
// before the connection opens (as a browser's is).
void ReportUpload(int port, size_t bytes) {
  const std::string boundary = "----cvbench";
  std::string body = "--" + boundary +
                     "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"big.bin\"\r\n"
                     "Content-Type: application/octet-stream\r\n\r\n" +
                     std::string(bytes, 'a') + "\r\n--" + boundary + "--\r\n";
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(60);
  client.set_write_timeout(60);
  auto begin = Clock::now();
  auto reply = client.Post("/api/upload", body, "multipart/form-data; boundary=" + boundary);
  double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  if (!reply || reply->status != 200 || reply->body != std::to_string(bytes)) {
    std::string why = reply ? "status " + std::to_string(reply->status) : httplib::to_string(reply.error());
    std::printf("upload of %zu bytes: failed (%s) after %.3f s\n", bytes, why.c_str(), seconds);
    return;
  }
  std::printf("upload of %zu bytes: %.2f s\n", bytes, seconds);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  int trickled = argc > 2 ? std::atoi(argv[2]) : 520;
  int slow = argc > 3 ? std::atoi(argv[3]) : 1000;
  // The attack's sockets, the listener's and the clients' share this process.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  cv::http::Engine engine;
  engine.GET("/api/ping", [](cv::http::Context& ctx) {
    ctx.Data(200, "application/json; charset=utf-8", R"({"code":200,"msg":"成功","data":"pong"})");
  });
  engine.POST("/api/upload", [](cv::http::Context& ctx) {
    auto file = ctx.FormFile("file");
    ctx.Data(200, "text/plain", file ? std::to_string(file->content.size()) : file.error());
  });
  cv::http::LoopbackOptions options;
  options.port = 0;
  options.headless = true;  // "/" answers the pages' index.html
  cv::http::LoopbackServer server(engine, options);
  if (auto s = server.Start(); !s) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return 1;
  }
  int port = server.port();

  std::vector<double> first, later;
  for (int i = 0; i < 50; ++i) {
    httplib::Client client("127.0.0.1", port);
    auto begin = Clock::now();
    if (!client.Get("/api/ping")) return 1;
    first.push_back(Milliseconds(Clock::now() - begin));
  }
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  if (!client.Get("/api/ping")) return 1;
  for (int i = 0; i < 1000; ++i) {
    auto begin = Clock::now();
    if (!client.Get("/api/ping")) return 1;
    later.push_back(Milliseconds(Clock::now() - begin));
  }
  std::printf("first request of a connection (median of 50): %.3f ms\n", Median(first));
  std::printf("kept-alive request (median of 1,000):          %.3f ms\n", Median(later));
  for (int connections : {1, 8})
    std::printf("requests per second on %d connection%s:         %.0f\n", connections, connections > 1 ? "s" : " ",
                Throughput(port, connections, seconds));

  std::printf("\nunder attack: %d trickled bodies and %d slow heads, each reconnecting when closed\n", trickled, slow);
  ReportUpload(port, 100'000'000);
  {
    Attack attack(port, trickled, slow);
    std::this_thread::sleep_for(std::chrono::seconds(3));  // every place taken
    ReportUnderAttack("page request (GET /)", port, "/");
    ReportUnderAttack("API request (GET /api/ping)", port, "/api/ping");
    ReportUpload(port, 100'000'000);
    std::printf("attack connections closed by the listener: %ld\n", attack.reconnects());
  }
  server.Stop();
  return 0;
}
