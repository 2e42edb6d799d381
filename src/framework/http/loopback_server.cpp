#include "framework/http/loopback_server.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <thread>

#include "framework/assets/assets.h"
#include "framework/http/connection_table.h"
#include "framework/http/engine.h"
#include "framework/http/message.h"
#include "framework/http/text.h"
#include "framework/http/url.h"

namespace cv::http {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace wire = boost::beast::http;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;

// Browsers send a few KiB of headers; the cap keeps a hostile head from growing.
constexpr std::uint32_t kMaxHeadBytes = 64 * 1024;
constexpr std::chrono::seconds kDrainTime{2};
constexpr std::size_t kReadBytes = 128 * 1024;  // at most, per read
constexpr std::chrono::microseconds kAfterEviction{20};

// CR, LF or NUL in a header would let text from a handler start headers of its own.
bool SafeHeaderText(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

Response PlainText(int status, std::string_view text) {
  Response response;
  response.status = status;
  response.SetHeader("Content-Type", "text/plain; charset=utf-8");
  response.body = text;
  return response;
}

// The part of a file a reply sends, as beast's file body reads it: it starts at the part's
// offset and its size is the part's length (the whole file unless a range was asked for).
class FilePart {
 public:
  void Open(const std::string& path, const std::optional<ByteRange>& range, ErrorCode& error) {
    file_.open(path.c_str(), beast::file_mode::scan, error);
    if (error) return;
    std::uint64_t size = file_.size(error);
    if (error) return;
    part_ = range.value_or(ByteRange{0, size});
    if (part_.offset > size || part_.length > size - part_.offset) {
      error = asio::error::invalid_argument;  // the file shrank since the reply was chosen
      return;
    }
    file_.seek(part_.offset, error);
  }

  // What beast's file body needs.
  bool is_open() const { return file_.is_open(); }
  void close(ErrorCode& error) { file_.close(error); }
  void open(const char* path, beast::file_mode mode, ErrorCode& error) { file_.open(path, mode, error); }
  std::uint64_t size(ErrorCode& error) const {
    error = {};
    return part_.length;
  }
  std::uint64_t pos(ErrorCode& error) const { return file_.pos(error) - part_.offset; }
  void seek(std::uint64_t offset, ErrorCode& error) { file_.seek(part_.offset + offset, error); }
  std::size_t read(void* buffer, std::size_t n, ErrorCode& error) const { return file_.read(buffer, n, error); }
  std::size_t write(const void*, std::size_t, ErrorCode& error) {
    error = asio::error::operation_not_supported;
    return 0;
  }

 private:
  beast::file file_;
  ByteRange part_{};
};

using FilePartBody = wire::basic_file_body<FilePart>;

class Connection;

// What every connection shares; lives in the server, longer than any connection.
struct Shared {
  Engine& engine;
  LoopbackOptions options;
  int port = 0;
  std::optional<asio::thread_pool> workers{};
  ConnectionTable<Connection> table{options.maxConnections, options.rateWindow};
  std::atomic<bool> stopping{false};  // requests read from now on are not handled
};

// One connection, driven by the event thread: read a head within its deadline, check its
// Host, read the body within the engine's cap and at the least pace, hand the request to a
// worker, write the reply in one go, then wait (holding no worker) for the next request on
// the same connection. Every byte read is counted in the table.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, Shared& shared)
      : stream_(std::move(socket)), shared_(shared), paceCheck_(stream_.get_executor()) {
    ErrorCode ignored;
    auto peer = stream_.socket().remote_endpoint(ignored);
    remoteAddr_ = ignored ? std::string() : peer.address().to_string();
  }
  ~Connection() {
    RemoveSentFile();
    shared_.table.Leave(*this);
  }

  void Start() { ReadHead(); }

  // Bytes that have arrived and wait to be read.
  std::size_t Unread() {
    ErrorCode error;
    std::size_t waiting = stream_.socket().available(error);
    return error ? 0 : waiting;
  }

  void Close() {
    closed_ = true;
    EndBody();
    RemoveSentFile();
    ErrorCode ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

 private:
  const LoopbackOptions& options() const { return shared_.options; }

  // Between requests: idle until the first byte of the next head.
  void WaitForNext() {
    shared_.table.SetBusy(*this, false);
    if (buffer_.size() > 0) return ReadHead();
    stream_.expires_after(options().idleTimeout);
    stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](ErrorCode error, std::size_t n) {
      if (error || self->closed_) return self->Close();
      self->buffer_.commit(n);
      self->shared_.table.Received(*self, n);
      self->ReadHead();
    });
  }

  void ReadHead() {
    shared_.table.SetBusy(*this, false);
    parser_.emplace();
    parser_->header_limit(kMaxHeadBytes);
    parser_->body_limit(std::numeric_limits<std::uint64_t>::max());  // the cap follows the head
    stream_.expires_after(options().headTimeout);                    // one deadline for the whole head
    Parse();
  }

  // Feeds what has arrived to the parser and reads more while it needs more, counting every
  // byte read: a head or a body that comes slowly shows in the table as it comes.
  void Parse() {
    for (;;) {
      if (!readingBody_ && parser_->is_header_done()) return OnHead();
      if (readingBody_ && parser_->is_done()) {
        EndBody();
        return Dispatch();
      }
      if (buffer_.size() == 0) break;
      ErrorCode error;
      std::size_t used = parser_->put(buffer_.data(), error);
      buffer_.consume(used);
      if (readingBody_) bodyBytesInWindow_ += used;
      if (error == wire::error::need_more) break;
      if (error) return Malformed(error);
    }
    stream_.async_read_some(buffer_.prepare(kReadBytes), [self = shared_from_this()](ErrorCode error, std::size_t n) {
      self->buffer_.commit(n);
      self->shared_.table.Received(*self, n);
      if (error || self->closed_) return self->Close();  // gone, past its deadline, or made room
      self->Parse();
    });
  }

  void Malformed(ErrorCode error) {
    EndBody();
    if (error == wire::error::header_limit) return Refuse(431, "431 request header fields too large");
    if (error == wire::error::body_limit) return Refuse(413, "413 request body too large");
    Refuse(400, "400 bad request");
  }

  void OnHead() {
    // Before any body: a request for another site's name is not worth reading.
    if (!HostIsOwn()) return Refuse(403, "403 forbidden: unexpected Host");
    auto& request = parser_->get();
    std::size_t cap = shared_.engine.BodyCapFor(std::string(request[wire::field::content_type]));
    if (auto length = parser_->content_length(); length && *length > cap)
      return Refuse(413, "413 request body too large");
    parser_->body_limit(cap);
    if (parser_->is_done()) return Dispatch();
    if (beast::iequals(request[wire::field::expect], "100-continue")) {
      static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      asio::async_write(stream_, asio::buffer(kContinue), [self = shared_from_this()](ErrorCode error, std::size_t) {
        if (error) return self->Close();
        self->ReadBody();
      });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    stream_.expires_after(options().bodyTimeout);
    readingBody_ = true;
    CheckPace();
    Parse();
  }

  // A body must keep a pace: one that brings less than minBodyBytes in a window is a place
  // held, not an upload.
  void CheckPace() {
    bodyBytesInWindow_ = 0;
    paceCheck_.expires_after(options().rateWindow);
    paceCheck_.async_wait([self = shared_from_this()](ErrorCode error) {
      if (error || !self->readingBody_) return;
      if (self->bodyBytesInWindow_ < self->options().minBodyBytes) return self->Close();
      self->CheckPace();
    });
  }

  void EndBody() {
    readingBody_ = false;
    paceCheck_.cancel();
  }

  bool HostIsOwn() const {
    std::string host = AsciiLower(std::string(parser_->get()[wire::field::host]));
    for (auto& own : LoopbackHosts(shared_.port))
      if (host == own) return true;
    return false;
  }

  // The embedded pages, answered as the desktop shell answers them.
  std::optional<Response> Embedded() const {
    auto& request = parser_->get();
    if (request.method() != wire::verb::get && request.method() != wire::verb::head) return std::nullopt;
    std::string_view target(request.target().data(), request.target().size());
    auto path = PercentDecode(target.substr(0, target.find('?')), false);
    if (!path) return std::nullopt;
    std::string name = *path == "/" ? "index.html" : *path;
    auto data = cv::assets::Find(name);
    if (!data) return std::nullopt;
    Response response;
    response.SetHeader("Content-Type", std::string(cv::assets::ContentType(name)));
    response.body.assign(data->data(), data->size());
    return response;
  }

  Request TakeRequest() {
    auto message = parser_->release();
    Request request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    for (auto& field : message)
      request.headers.push_back({std::string(field.name_string()), std::string(field.value())});
    request.body = std::move(message.body());
    request.remoteAddr = remoteAddr_;
    return request;
  }

  void Dispatch() {
    keepAlive_ = parser_->get().keep_alive();
    head_ = parser_->get().method() == wire::verb::head;
    version_ = parser_->get().version();
    // A read that completed in the pass that closed this connection to make room is not run.
    if (shared_.stopping || closed_) return Close();
    shared_.table.SetBusy(*this, true);
    if (options().headless)
      if (auto page = Embedded()) return Reply(std::move(*page));
    // The engine may take long (exports, backups): a worker runs it, the event thread
    // goes on serving every other connection.
    asio::post(*shared_.workers, [self = shared_from_this(), request = TakeRequest()]() {
      try {
        Response response = self->shared_.engine.Handle(request);
        asio::post(self->stream_.get_executor(),
                   [self, response = std::move(response)]() mutable { self->Reply(std::move(response)); });
      } catch (const std::exception&) {  // out of memory: the connection is given up, the worker lives on
        asio::post(self->stream_.get_executor(), [self] { self->Close(); });
      }
    });
  }

  void Refuse(int status, std::string_view text) {
    shared_.table.SetBusy(*this, true);
    keepAlive_ = false;
    refused_ = true;
    head_ = false;
    Reply(PlainText(status, text));
  }

  template <class Body>
  void Fill(wire::response<Body>& message, const Response& response) const {
    message.version(version_ ? version_ : 11);
    message.result(static_cast<unsigned>(response.status));
    for (auto& header : response.headers) {
      if (EqualsIgnoreCase(header.name, "Content-Length") || EqualsIgnoreCase(header.name, "Transfer-Encoding") ||
          EqualsIgnoreCase(header.name, "Connection"))
        continue;
      if (!SafeHeaderText(header.name) || !SafeHeaderText(header.value)) continue;
      message.insert(header.name, header.value);
    }
    message.keep_alive(keepAlive_);
  }

  void Reply(Response response) {
    if (!response.bodyFile.empty()) {
      if (response.deleteFileAfter) sentFile_ = response.bodyFile;
      FilePart part;
      FilePartBody::value_type file;
      ErrorCode error;
      if (std::filesystem::is_regular_file(response.bodyFile))
        part.Open(response.bodyFile, response.bodyFileRange, error);
      if (!error && part.is_open()) file.reset(std::move(part), error);
      if (!error && file.is_open()) {
        if (head_) return WriteHead(response, file.size());
        wire::response<FilePartBody> message;
        Fill(message, response);
        message.body() = std::move(file);
        message.prepare_payload();
        return Write(std::move(message));
      }
      response = PlainText(404, kNotFoundBody);
    }
    if (head_) return WriteHead(response, response.body.size());
    wire::response<wire::string_body> message;
    Fill(message, response);
    int status = response.status;
    if (status < 200 || status == 204 || status == 304) response.body.clear();  // such replies have no body
    message.body() = std::move(response.body);
    message.prepare_payload();
    Write(std::move(message));
  }

  // HEAD: the length of the body a GET would get, and no body.
  void WriteHead(const Response& response, std::uint64_t length) {
    wire::response<wire::empty_body> message;
    Fill(message, response);
    message.content_length(length);
    Write(std::move(message));
  }

  template <class Body>
  void Write(wire::response<Body>&& message) {
    auto reply = std::make_shared<wire::response<Body>>(std::move(message));
    reply_ = reply;
    stream_.expires_after(options().writeTimeout);
    wire::async_write(stream_, *reply, [self = shared_from_this()](ErrorCode error, std::size_t) {
      self->reply_.reset();
      self->RemoveSentFile();
      if (error) return self->Close();
      if (self->refused_) return self->DrainAndClose();
      if (!self->keepAlive_) return self->Close();
      self->WaitForNext();
    });
  }

  void RemoveSentFile() {
    if (sentFile_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(sentFile_, ignored);
    sentFile_.clear();
  }

  // The client may still be sending what was refused: reading it away for a moment keeps
  // the close from resetting the connection before the refusal is read.
  void DrainAndClose() {
    shared_.table.SetBusy(*this, false);
    ErrorCode ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kDrainTime);
    Drain();
  }

  void Drain() {
    buffer_.consume(buffer_.size());
    stream_.async_read_some(buffer_.prepare(64 * 1024), [self = shared_from_this()](ErrorCode error, std::size_t n) {
      if (error) return self->Close();
      self->buffer_.commit(n);
      self->Drain();
    });
  }

  beast::tcp_stream stream_;
  Shared& shared_;
  std::string remoteAddr_;
  beast::flat_buffer buffer_;
  std::optional<wire::request_parser<wire::string_body>> parser_;
  asio::steady_timer paceCheck_;
  std::size_t bodyBytesInWindow_ = 0;
  bool readingBody_ = false;
  bool closed_ = false;          // closed by the table or a deadline: nothing read after is handled
  std::shared_ptr<void> reply_;  // the message being written
  std::string sentFile_;         // deleted once its reply is written (or abandoned)
  unsigned version_ = 11;
  bool keepAlive_ = false, head_ = false, refused_ = false;
};

}  // namespace

struct LoopbackServer::Impl {
  Shared shared;
  // Destroyed by Stop: that ends every connection still open.
  struct Events {
    // A constructor of its own: clang cannot use member initializers of a nested class
    // before the enclosing one is complete.
    Events() : context(1), acceptor(context), retry(context) {}
    asio::io_context context;
    tcp::acceptor acceptor;
    asio::steady_timer retry;
  };
  std::optional<Events> loop{std::in_place};
  tcp::acceptor& acceptor = loop->acceptor;
  asio::steady_timer& retry = loop->retry;
  std::thread thread;
  bool started = false;

  Impl(Engine& engine, LoopbackOptions options) : shared{engine, options} {}

  void Accept() {
    acceptor.async_accept([this](ErrorCode error, tcp::socket socket) {
      if (!acceptor.is_open()) return;
      if (error) {
        // Out of descriptors, for example: try again shortly instead of spinning.
        retry.expires_after(std::chrono::milliseconds(50));
        retry.async_wait([this](ErrorCode) { Accept(); });
        return;
      }
      ErrorCode ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      auto connection = std::make_shared<Connection>(std::move(socket), shared);
      auto admission = shared.table.Enter(*connection);
      if (admission.evicted) admission.evicted->Close();
      // Not admitted (every place busy with a request): the bound, a flood of connections
      // costs nothing more; the socket closes with `connection`.
      if (admission.admitted) connection->Start();
      if (!admission.evicted) return Accept();
      // Room made by closing one: the next comes a moment later, so that the new one's
      // first bytes arrive before anyone is judged again (and a flood of reconnections
      // cannot take the event thread).
      retry.expires_after(kAfterEviction);
      retry.async_wait([this](ErrorCode) { Accept(); });
    });
  }
};

LoopbackServer::LoopbackServer(Engine& engine, LoopbackOptions options)
    : impl_(std::make_unique<Impl>(engine, options)) {}

LoopbackServer::~LoopbackServer() { Stop(); }

Status LoopbackServer::Start() {
  if (impl_->started) return Status::Error("本地服务已经启动过");
  impl_->started = true;
  std::string host(kLoopbackHost);
  ErrorCode error;
  tcp::endpoint endpoint(asio::ip::make_address_v4(host), static_cast<unsigned short>(impl_->shared.options.port));
  auto& acceptor = impl_->acceptor;
  // SO_REUSEADDR only: SO_REUSEPORT would let a second process bind the same port and
  // receive part of the requests.
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    ErrorCode ignored;
    acceptor.close(ignored);
    return Status::Error("无法监听 " + host + ":" + std::to_string(impl_->shared.options.port) +
                         "（端口已被占用或无权使用）");
  }
  impl_->shared.port = acceptor.local_endpoint().port();
  unsigned workers = impl_->shared.options.workers;
  if (workers == 0) workers = std::max(4u, std::thread::hardware_concurrency());
  impl_->shared.workers.emplace(workers);
  impl_->Accept();
  impl_->thread = std::thread([impl = impl_.get()] {
    auto keep = asio::make_work_guard(impl->loop->context);
    // A handler that throws (out of memory while reading a body) ends its connection only.
    for (;;) {
      try {
        impl->loop->context.run();
        return;
      } catch (const std::exception& e) {
        std::cerr << "[loopback] " << e.what() << std::endl;
      }
    }
  });
  return Status::Ok();
}

void LoopbackServer::Stop() {
  if (!impl_->thread.joinable()) return;
  impl_->shared.stopping = true;
  asio::post(impl_->loop->context, [impl = impl_.get()] {
    ErrorCode ignored;
    impl->acceptor.close(ignored);
    impl->retry.cancel();
  });
  impl_->shared.workers->join();  // requests being handled finish
  impl_->loop->context.stop();
  impl_->thread.join();
  impl_->loop.reset();
}

int LoopbackServer::port() const { return impl_->shared.port; }

}  // namespace cv::http
