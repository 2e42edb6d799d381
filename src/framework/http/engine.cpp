/*
 * Collects routes and middleware at startup, then answers requests from those tables. Groups
 * flatten their middleware into a route's chain at registration, so serving needs a tree lookup
 * and the engine-wide handlers put in front. The first request sets serving_, after which
 * registration calls throw; that lets concurrent requests read the tables without a lock. Handle
 * checks size and path, matches, runs the chain in a Context, and replaces the reply if a handler
 * throws.
 */
#include "framework/http/engine.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <stdexcept>

#include "framework/http/context.h"
#include "framework/http/media_type.h"
#include "framework/http/message.h"
#include "framework/http/url.h"

namespace cv::http {

// Joins with one slash: "/api/" and "/user" give "/api/user", and "" with "user" gives "/user". An
// empty relative path keeps the base, or gives "/" when that is empty too.
static std::string JoinPaths(std::string_view base, std::string_view relative) {
  if (relative.empty()) return base.empty() ? "/" : std::string(base);
  if (!relative.starts_with('/')) return std::string(base) + "/" + std::string(relative);
  if (base.ends_with('/')) base.remove_suffix(1);
  return std::string(base) + std::string(relative);
}

RouterGroup::RouterGroup(Engine* engine, std::string basePath, HandlersChain middleware)
    : engine_(engine), basePath_(std::move(basePath)), middleware_(std::move(middleware)) {}

RouterGroup& RouterGroup::UseChain(const HandlersChain& middleware) {
  engine_->CheckNotServing();
  middleware_.insert(middleware_.end(), middleware.begin(), middleware.end());
  return *this;
}

RouterGroup RouterGroup::GroupWithChain(std::string_view relativePath, const HandlersChain& middleware) const {
  // A copy, so middleware added to the parent later does not reach this group.
  HandlersChain chain = middleware_;
  chain.insert(chain.end(), middleware.begin(), middleware.end());
  return RouterGroup(engine_, JoinPaths(basePath_, relativePath), std::move(chain));
}

void RouterGroup::Handle(std::string_view method, std::string_view relativePath, HandlersChain handlers) {
  HandlersChain chain = middleware_;
  chain.insert(chain.end(), handlers.begin(), handlers.end());
  engine_->AddRoute(method, JoinPaths(basePath_, relativePath), std::move(chain));
}

// The base receives this before the engine is built; that works because RouterGroup's constructor
// stores the pointer without using it.
Engine::Engine() : RouterGroup(this, "", {}) {}

void Engine::CheckNotServing() const {
  if (serving_) throw std::logic_error("routes and middleware must be registered before the engine serves");
}

Engine& Engine::UseEngineWide(const HandlersChain& middleware) {
  CheckNotServing();
  engineWide_.insert(engineWide_.end(), middleware.begin(), middleware.end());
  return *this;
}

void Engine::SetNoRoute(HandlersChain handlers) {
  CheckNotServing();
  noRoute_ = std::move(handlers);
}

void Engine::SetMaxBodyBytes(size_t bytes) {
  CheckNotServing();
  maxBodyBytes_ = bytes;
}

void Engine::SetMaxPlainBodyBytes(size_t bytes) {
  CheckNotServing();
  maxPlainBodyBytes_ = bytes;
}

size_t Engine::BodyCapFor(std::string_view contentType) const {
  if (ParseMediaType(contentType).type == "multipart/form-data") return maxBodyBytes_;
  // The smaller cap wins, so lowering the overall limit to 500 KiB also holds plain bodies to 500
  // KiB while their own cap is still 1 MiB.
  return std::min(maxPlainBodyBytes_, maxBodyBytes_);
}

void Engine::AddRoute(std::string_view method, std::string_view path, HandlersChain chain) {
  CheckNotServing();
  trees_[std::string(method)].Add(path, Route{std::move(chain), {}});
}

static Response PlainReply(int status, std::string_view text) {
  Response response;
  response.status = status;
  response.SetHeader("Content-Type", "text/plain; charset=utf-8");
  response.body = text;
  return response;
}

static std::string Now() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // localtime_r fills a local struct; localtime shares one buffer, which requests failing on
  // several threads could overwrite.
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
  return text;
}

// A handler failed: what it wrote is dropped and the reply becomes a bare 500. Headers set
// before the failure (CORS) stay, so the page can still read the status. Running out of
// memory is no programming error but the machine's limit: the page is told so in the
// envelope it reads.
static void Recover(Response& response, const Request& request, const Context& ctx, const char* what,
                    bool outOfMemory = false) {
  std::cerr << Now() << " [recovery] " << request.method << " " << ctx.Path() << " (route "
            << (ctx.FullPath().empty() ? "none" : ctx.FullPath()) << "): " << what << std::endl;
  // The dropped reply will no longer send this file, so it is removed here, before the path is
  // cleared. A failed removal is ignored.
  if (response.deleteFileAfter && !response.bodyFile.empty()) {
    std::error_code ignored;
    std::filesystem::remove(response.bodyFile, ignored);
  }
  response.status = 500;
  response.body.clear();
  response.bodyFile.clear();
  response.deleteFileAfter = false;
  // These headers describe the dropped body. They go before the out-of-memory branch sets its own
  // Content-Type.
  for (const char* name : {"Content-Type", "Content-Disposition", "Content-Length"}) response.RemoveHeader(name);
  if (outOfMemory) {
    response.SetHeader("Content-Type", "application/json; charset=utf-8");
    response.body = kOutOfMemoryBody;
  }
}

Response Engine::Handle(const Request& request) {
  serving_ = true;
  if (request.body.size() > BodyCapFor(request.HeaderValue("Content-Type")))
    return PlainReply(413, "413 request body too large");

  std::string_view rawPath = std::string_view(request.target).substr(0, request.target.find('?'));
  auto path = PercentDecode(rawPath, false);
  // The slash is checked on the raw path, so "%2Fapi" is refused. A decoded NUL, as in "/a%00b",
  // would cut the path short in calls that take C strings.
  if (!rawPath.starts_with('/') || !path || path->find('\0') != std::string::npos)
    return PlainReply(400, "400 bad request: invalid path");

  PathParams params;
  const Route* route = nullptr;
  // Trees are kept by method, so a path registered for GET alone counts as unmatched under POST
  // and ends in the NoRoute chain.
  if (auto tree = trees_.find(request.method); tree != trees_.end()) route = tree->second.Match(*path, params);

  std::vector<const HandlerFunc*> chain;
  const HandlersChain& own = route ? route->handlers : noRoute_;
  chain.reserve(engineWide_.size() + own.size());
  // Pointers into the engine's own lists spare copying the handlers; they stay valid because
  // registration is closed by now.
  for (auto& h : engineWide_) chain.push_back(&h);
  for (auto& h : own) chain.push_back(&h);

  Response response;
  Context ctx(request, response, std::move(*path), route, std::move(params), std::move(chain));
  // Set before the chain runs, so middleware see the 404 and a NoRoute handler can still replace
  // it.
  if (!route) response.status = 404;
  try {
    ctx.Next();
  } catch (const std::bad_alloc& e) {
    Recover(response, request, ctx, e.what(), true);
    return response;
  } catch (const std::exception& e) {
    Recover(response, request, ctx, e.what());
    return response;
  } catch (...) {
    Recover(response, request, ctx, "unknown exception");
    return response;
  }
  // Fills in the text just for unmatched requests left at 404 with neither body nor file; a
  // matched route that answers an empty 404 keeps it empty.
  if (!route && response.status == 404 && response.body.empty() && response.bodyFile.empty()) {
    response.SetHeader("Content-Type", "text/plain; charset=utf-8");
    response.body = kNotFoundBody;
  }
  return response;
}

}  // namespace cv::http
