/*
 * One handler answers every GET and POST on the server's own threads, while the test calls On and
 * Requests from its thread; mu_ guards the replies, the record and the stop flag they share.
 */
#include "support/fake_http_server.h"

#include <httplib.h>

#include <cctype>
#include <stdexcept>

namespace cv::testing {

FakeHttpServer::FakeHttpServer() : server_(std::make_unique<httplib::Server>()) {
  auto answer = [this](const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mu_);
    Received r{req.method, req.path, "", req.body, {}};
    if (auto q = req.target.find('?'); q != std::string::npos) r.query = req.target.substr(q + 1);
    for (const auto& [name, value] : req.headers) {
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      r.headers[lower] = value;
    }
    // Recorded before the lookup, so requests that end in 404 are listed too.
    received_.push_back(std::move(r));
    auto it = replies_.find(req.path);
    if (it == replies_.end()) {
      res.status = 404;
      return;
    }
    // A copy, because the wait below releases the mutex and On may replace the entry meanwhile.
    Reply reply = it->second;
    // True means the server is stopping, and the configured reply is dropped.
    if (stopping_.wait_for(lock, reply.delay, [this] { return stopped_; })) return;
    res.status = reply.status;
    res.set_content(reply.body, "application/json; charset=utf-8");
  };
  server_->Get(".*", answer);
  server_->Post(".*", answer);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("fake server: no free port on 127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only reaches a server that is already running.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeHttpServer::~FakeHttpServer() {
  {
    // Setting the flag under the mutex keeps a handler from missing the wake-up between testing it
    // and going to sleep.
    std::lock_guard lock(mu_);
    stopped_ = true;
  }
  stopping_.notify_all();
  // The waiting handlers are woken first; otherwise the join would last as long as their delays.
  server_->stop();
  thread_.join();
}

std::string FakeHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void FakeHttpServer::On(const std::string& path, Reply reply) {
  std::lock_guard lock(mu_);
  replies_[path] = std::move(reply);
}

std::vector<FakeHttpServer::Received> FakeHttpServer::Requests() const {
  std::lock_guard lock(mu_);
  return received_;
}

}  // namespace cv::testing
