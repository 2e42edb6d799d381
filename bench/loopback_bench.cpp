// The loopback listener under a small JSON route: the first request of a fresh connection,
// the median of 1,000 requests on one kept-alive connection, and requests per second on 1
// and on 8 connections at once. Traffic goes to 127.0.0.1 only and every loop is bounded.
//
//   loopback_bench [seconds per throughput run]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  cv::http::Engine engine;
  engine.GET("/api/ping", [](cv::http::Context& ctx) {
    ctx.Data(200, "application/json; charset=utf-8", R"({"code":200,"msg":"成功","data":"pong"})");
  });
  cv::http::LoopbackOptions options;
  options.port = 0;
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
  server.Stop();
  return 0;
}
