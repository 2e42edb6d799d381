#pragma once
// The HTTP engine: routes and middleware over transport-free requests.
//
// How a request flows through Handle:
//   1. A body over BodyCapFor its Content-Type answers 413; a target whose path cannot be decoded (bad
//      percent-encoding, NUL, not starting with "/") answers 400. No handler runs.
//   2. The engine-wide middleware (Engine::Use) run first, for every request: routes,
//      static files and unmatched paths alike.
//   3. Then the chain of the route that matches method and path: the middleware of its
//      group as they stood when the route was registered, then the route's own handlers.
//      A request that matches no route runs the NoRoute chain instead, with the status
//      preset to 404; when that chain leaves 404 and writes no body, the standard
//      not-found body is sent.
//   Each handler continues with ctx.Next() (and gets control back afterwards) or stops
//   the chain with ctx.Abort() / ctx.AbortWithStatus(). A handler that does neither lets
//   the next one run when it returns.
//   4. An exception escaping any handler is logged to stderr with the route and answered
//      with status 500 and no body; the engine keeps serving. Running out of memory
//      (std::bad_alloc) answers 500 with kOutOfMemoryBody.
//
// Register every route and middleware before the first Handle; afterwards the engine is
// only read, and Handle may be called from many threads at once.
#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "framework/http/handler.h"
#include "framework/http/route_tree.h"

namespace cv::http {

struct Request;
struct Response;
class Engine;

// A path prefix with its middleware. Groups are cheap values that refer to their engine.
class RouterGroup {
 public:
  // Adds middleware that run, in order, ahead of the handlers of every route registered
  // on this group from now on; routes registered earlier keep their chains.
  template <class... H>
  RouterGroup& Use(H&&... middleware) {
    return UseChain({HandlerFunc(std::forward<H>(middleware))...});
  }
  RouterGroup& UseChain(const HandlersChain& middleware);

  // A group for the paths below this group's prefix + `relativePath`, whose middleware
  // start as a copy of this group's, followed by `middleware`.
  template <class... H>
  RouterGroup Group(std::string_view relativePath, H&&... middleware) const {
    return GroupWithChain(relativePath, {HandlerFunc(std::forward<H>(middleware))...});
  }
  RouterGroup GroupWithChain(std::string_view relativePath, const HandlersChain& middleware) const;

  // Registers `handlers` for method and prefix + `relativePath` (see RouteTree for the
  // pattern syntax). A clash with an earlier route is a programming error (logic_error).
  void Handle(std::string_view method, std::string_view relativePath, HandlersChain handlers);
  // Handle for one method: GET(path, middleware..., handler).
  template <class... H>
  void GET(std::string_view path, H&&... handlers) {
    Handle("GET", path, {HandlerFunc(std::forward<H>(handlers))...});
  }
  template <class... H>
  void POST(std::string_view path, H&&... handlers) {
    Handle("POST", path, {HandlerFunc(std::forward<H>(handlers))...});
  }
  template <class... H>
  void PUT(std::string_view path, H&&... handlers) {
    Handle("PUT", path, {HandlerFunc(std::forward<H>(handlers))...});
  }
  template <class... H>
  void DELETE(std::string_view path, H&&... handlers) {
    Handle("DELETE", path, {HandlerFunc(std::forward<H>(handlers))...});
  }
  template <class... H>
  void HEAD(std::string_view path, H&&... handlers) {
    Handle("HEAD", path, {HandlerFunc(std::forward<H>(handlers))...});
  }

  // The group's full path prefix ("" for the engine itself, "/api").
  const std::string& BasePath() const { return basePath_; }

 protected:
  RouterGroup(Engine* engine, std::string basePath, HandlersChain middleware);

 private:
  Engine* engine_;
  std::string basePath_;
  HandlersChain middleware_;
};

// The reply envelope of a request that ran out of memory.
inline constexpr std::string_view kOutOfMemoryBody = R"({"code":500,"msg":"服务器内存不足，请求未完成"})";

class Engine : public RouterGroup {
 public:
  // 100 MiB: the largest body any transport hands over.
  static constexpr size_t kDefaultMaxBodyBytes = size_t{100} << 20;

  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Adds engine-wide middleware, run in order ahead of every request's chain (matched or
  // not). This hides RouterGroup::Use: routes on the engine itself have no group middleware.
  template <class... H>
  Engine& Use(H&&... middleware) {
    return UseEngineWide({HandlerFunc(std::forward<H>(middleware))...});
  }
  Engine& UseEngineWide(const HandlersChain& middleware);

  // Sets the chain run (after the engine-wide middleware) for requests that match no
  // route; it replaces an earlier one.
  template <class... H>
  void NoRoute(H&&... handlers) {
    SetNoRoute({HandlerFunc(std::forward<H>(handlers))...});
  }
  void SetNoRoute(HandlersChain handlers);

  // 1 MiB: no JSON or form call of the pages comes near it, and parsing a body costs many
  // times its size in memory.
  static constexpr size_t kDefaultMaxPlainBodyBytes = size_t{1} << 20;

  // Bodies larger than this answer 413 (default kDefaultMaxBodyBytes); transports read
  // no more than this either.
  void SetMaxBodyBytes(size_t bytes);
  size_t MaxBodyBytes() const { return maxBodyBytes_; }
  // The cap of bodies that are not multipart/form-data (JSON, urlencoded forms, anything
  // else); default kDefaultMaxPlainBodyBytes, never above MaxBodyBytes.
  void SetMaxPlainBodyBytes(size_t bytes);
  // The largest body accepted with this Content-Type value: MaxBodyBytes for uploads
  // (multipart/form-data), the plain cap for any other. Transports read no more.
  size_t BodyCapFor(std::string_view contentType) const;

  // Answers one request (see the top of this file). Never throws.
  using RouterGroup::Handle;
  Response Handle(const Request& request);

 private:
  friend class RouterGroup;
  void AddRoute(std::string_view method, std::string_view path, HandlersChain chain);
  void CheckNotServing() const;

  HandlersChain engineWide_;
  HandlersChain noRoute_;
  std::map<std::string, RouteTree, std::less<>> trees_;
  size_t maxBodyBytes_ = kDefaultMaxBodyBytes;
  size_t maxPlainBodyBytes_ = kDefaultMaxPlainBodyBytes;
  std::atomic<bool> serving_{false};
};

}  // namespace cv::http
