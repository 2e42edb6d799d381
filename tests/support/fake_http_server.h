#pragma once
// A local HTTP server on 127.0.0.1 and a free port, standing in for outside web services:
// fixed replies per path, optionally late, and a record of what was asked.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace cv::testing {

class FakeHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};  // waits this long before answering
  };
  struct Received {
    std::string method;
    std::string path;
    std::string query;  // as sent, without "?"
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
  };

  // Listening once constructed.
  FakeHttpServer();
  // Stops; replies still waiting out their delay are cut short.
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  // "http://127.0.0.1:PORT".
  std::string BaseUrl() const;
  // GET and POST of exactly `path` answer `reply`; other paths answer 404.
  void On(const std::string& path, Reply reply);
  // Every request so far, in arrival order.
  std::vector<Received> Requests() const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mu_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::map<std::string, Reply> replies_;
  std::vector<Received> received_;
};

}  // namespace cv::testing
