#include "framework/http/loopback_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "framework/assets/assets.h"
#include "framework/http/engine.h"
#include "framework/http/message.h"
#include "framework/http/text.h"

namespace cv::http {

namespace {

// CR, LF or NUL in a header would let text from a handler start headers of its own.
bool SafeHeaderText(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Streams the response's file from disk; deletes it afterwards when asked, sent or not.
void SendFile(const Response& response, const std::string& contentType, httplib::Response& res) {
  auto file = std::make_shared<std::ifstream>(response.bodyFile, std::ios::binary);
  std::error_code error;
  auto size = std::filesystem::file_size(response.bodyFile, error);
  std::string path = response.bodyFile;
  bool deleteAfter = response.deleteFileAfter;
  auto release = [file, path, deleteAfter](bool) {
    file->close();
    std::error_code ignored;
    if (deleteAfter) std::filesystem::remove(path, ignored);
  };
  if (!*file || error) {
    release(false);
    res.status = 404;
    res.set_content(std::string(kNotFoundBody), "text/plain; charset=utf-8");
    return;
  }
  res.set_content_provider(
      size, contentType,
      [file](size_t offset, size_t length, httplib::DataSink& sink) {
        char buffer[64 * 1024];
        file->seekg(static_cast<std::streamoff>(offset));
        file->read(buffer, static_cast<std::streamsize>(std::min(length, sizeof buffer)));
        if (file->gcount() <= 0) return false;
        return sink.write(buffer, static_cast<size_t>(file->gcount()));
      },
      release);
}

void SendResponse(Response response, httplib::Response& res) {
  res.status = response.status;
  std::string contentType = response.HeaderValue("Content-Type");
  for (auto& header : response.headers) {
    if (EqualsIgnoreCase(header.name, "Content-Type") || EqualsIgnoreCase(header.name, "Content-Length"))
      continue;
    if (!SafeHeaderText(header.name) || !SafeHeaderText(header.value)) continue;
    res.headers.emplace(header.name, header.value);
  }
  if (!response.bodyFile.empty()) {
    SendFile(response, contentType, res);
  } else if (!contentType.empty()) {
    res.set_content(std::move(response.body), contentType);
  } else {
    res.body = std::move(response.body);
  }
}

Request ToRequest(const httplib::Request& req, std::string body) {
  Request request;
  request.method = req.method;
  request.target = req.target;
  for (auto& [name, value] : req.headers) request.headers.push_back({name, value});
  request.body = std::move(body);
  request.remoteAddr = req.remote_addr;
  return request;
}

}  // namespace

struct LoopbackServer::Impl {
  Engine& engine;
  LoopbackOptions options;
  httplib::Server server;
  std::thread thread;
  bool started = false;
  std::atomic<bool> listening{false};
  int port = 0;

  Impl(Engine& e, LoopbackOptions o) : engine(e), options(o) {}

  bool HostIsOwn(const httplib::Request& req) const {
    std::string host = AsciiLower(req.get_header_value("Host"));
    for (auto& own : LoopbackHosts(port))
      if (host == own) return true;
    return false;
  }

  // The embedded pages, answered as the desktop shell answers them.
  bool ServeEmbedded(const httplib::Request& req, httplib::Response& res) const {
    if (req.method != "GET" && req.method != "HEAD") return false;
    std::string path = req.path == "/" ? "index.html" : req.path;
    auto data = cv::assets::Find(path);
    if (!data) return false;
    res.status = 200;
    res.set_content(data->data(), data->size(), std::string(cv::assets::ContentType(path)));
    return true;
  }

  httplib::Server::HandlerResponse BeforeRouting(const httplib::Request& req, httplib::Response& res) {
    if (!HostIsOwn(req)) {
      res.status = 403;
      res.set_content("403 forbidden: unexpected Host", "text/plain; charset=utf-8");
      return httplib::Server::HandlerResponse::Handled;
    }
    // The request object is ours until the reply is written; three library behaviours are
    // switched off here. Brotli: the library compresses at its slowest setting, seconds for
    // the pages' main script; gzip stays. Ranges: the library would cut the engine's body
    // yet keep its status. Multipart: the library would parse the body itself and hand over
    // no raw bytes; a leading blank hides the type from it, and the engine's parser trims it.
    auto& mutableReq = const_cast<httplib::Request&>(req);
    for (auto& [name, value] : mutableReq.headers)
      if (EqualsIgnoreCase(name, "Accept-Encoding")) value = value.find("gzip") != std::string::npos ? "gzip" : "";
    if (options.headless && ServeEmbedded(req, res)) return httplib::Server::HandlerResponse::Handled;
    mutableReq.ranges.clear();
    for (auto& [name, value] : mutableReq.headers)
      if (EqualsIgnoreCase(name, "Content-Type") && value.starts_with("multipart/form-data"))
        value.insert(0, " ");
    return httplib::Server::HandlerResponse::Unhandled;
  }

  void Answer(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader* reader) {
    std::string body;
    if (reader && !(*reader)([&](const char* data, size_t length) {
          body.append(data, length);
          return true;
        }))
      return;  // the library has set 400 or 413
    SendResponse(engine.Handle(ToRequest(req, std::move(body))), res);
  }

  void Configure() {
    server.set_socket_options([](socket_t sock) {
      // SO_REUSEADDR only: the library's default SO_REUSEPORT would let a second process
      // bind the same port and receive part of the requests.
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_payload_max_length(engine.MaxBodyBytes());
    server.set_read_timeout(options.readTimeout);
    server.set_write_timeout(options.writeTimeout);
    server.set_pre_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { return BeforeRouting(req, res); });
    auto plain = [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res, nullptr); };
    auto withBody = [this](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) { Answer(req, res, &reader); };
    server.Get(".*", plain);  // also HEAD
    server.Options(".*", plain);
    server.Post(".*", withBody);
    server.Put(".*", withBody);
    server.Patch(".*", withBody);
    server.Delete(".*", withBody);
  }
};

LoopbackServer::LoopbackServer(Engine& engine, LoopbackOptions options)
    : impl_(std::make_unique<Impl>(engine, options)) {}

LoopbackServer::~LoopbackServer() { Stop(); }

Status LoopbackServer::Start() {
  if (impl_->started) return Status::Error("本地服务已经启动过");
  impl_->started = true;
  impl_->Configure();
  std::string host(kLoopbackHost);
  int port = impl_->options.port == 0
                 ? impl_->server.bind_to_any_port(host)
                 : (impl_->server.bind_to_port(host, impl_->options.port) ? impl_->options.port : -1);
  if (port <= 0)
    return Status::Error("无法监听 " + host + ":" + std::to_string(impl_->options.port) +
                         "（端口已被占用或无权使用）");
  impl_->port = port;
  impl_->listening = true;
  impl_->thread = std::thread([impl = impl_.get()] {
    impl->server.listen_after_bind();
    impl->listening = false;
  });
  // Stop only works once the library has begun listening.
  while (impl_->listening && !impl_->server.is_running())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return Status::Ok();
}

void LoopbackServer::Stop() {
  if (!impl_->thread.joinable()) return;
  impl_->server.stop();
  impl_->thread.join();
}

int LoopbackServer::port() const { return impl_->port; }

}  // namespace cv::http
