#pragma once
// What the handlers of one request see: the request, its route parameters, query, form,
// files and JSON body, a key/value store for middleware, the reply writers, and the chain
// itself (Next, Abort). One Context per request, used by one thread at a time.
#include <any>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/http/handler.h"
#include "framework/http/route_tree.h"
#include "framework/http/url.h"
#include "framework/result.h"

namespace cv::http {

struct Request;
struct Response;
class Writer;

// One uploaded file of a multipart form. Its content views the request body, which holds
// it already: an upload is not copied again while the request lasts.
struct UploadedFile {
  std::string fileName;     // as the client named it, without any folder part
  std::string contentType;  // the part's Content-Type; empty when the client sent none
  std::string_view content;
};

class Context {
 public:
  // Made by the engine: `path` is the URL-decoded path, `route` the matched route or
  // nullptr, `chain` the handlers to run (they must outlive the context).
  Context(const Request& request, Response& response, std::string path, const Route* route, PathParams params,
          std::vector<const HandlerFunc*> chain);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // --- The chain ---

  // Runs the rest of the chain now and returns when it is done, so a middleware can act
  // on the reply afterwards.
  void Next();
  // Stops the chain: no handler after the current one runs. What was written stays.
  void Abort();
  // Sets the status, then stops the chain.
  void AbortWithStatus(int status);
  bool IsAborted() const;

  // --- The request ---

  const Request& request() const { return request_; }
  const std::string& Method() const;
  // The URL-decoded path, without the query.
  const std::string& Path() const { return path_; }
  // The pattern of the matched route ("/api/system/user/:userId"); empty when unmatched.
  const std::string& FullPath() const;
  // The value of a ":name" or "*name" segment of the route; empty when there is none.
  std::string Param(std::string_view name) const;
  const PathParams& Params() const { return params_; }

  // The first query value of `key`; empty (or `fallback`) when absent.
  std::string Query(std::string_view key) const;
  std::string DefaultQuery(std::string_view key, std::string_view fallback) const;
  std::optional<std::string> GetQuery(std::string_view key) const;
  // Every value of `key` in the order sent; empty when absent.
  std::vector<std::string> QueryArray(std::string_view key) const;
  // All query values; pairs that could not be decoded are left out.
  const Values& QueryValues() const { return query_; }

  // The first request header of that name (any case); empty when absent.
  std::string GetHeader(std::string_view name) const;
  // The request's media type in lower case, without parameters ("application/json").
  std::string ContentType() const;
  // The peer's address; forwarding headers are never trusted.
  const std::string& ClientIP() const;
  // The raw body as received.
  const std::string& Body() const;

  // The fields of a urlencoded or multipart body (file parts excluded); an empty map for
  // any other body; an error when the body is malformed.
  Result<const Values*> PostFormValues() const;
  // The first form value of `key`; empty (or `fallback`) when absent or when the body is
  // malformed.
  std::string PostForm(std::string_view key) const;
  std::string DefaultPostForm(std::string_view key, std::string_view fallback) const;
  std::optional<std::string> GetPostForm(std::string_view key) const;
  // The first file part named `name` of a multipart body; an error when the body is not
  // multipart, is malformed, or holds no such file.
  Result<UploadedFile> FormFile(std::string_view name) const;
  // The body parsed as JSON, anew at each call; an error for an empty or invalid body.
  Result<nlohmann::json> JSONBody() const;

  // --- Per-request store for middleware ---

  // Stores `value` under `key`, replacing an earlier one.
  void Set(std::string key, std::any value);
  // The value under `key`; nullptr when none.
  const std::any* Get(std::string_view key) const;
  // The value under `key` when it holds a T; nullptr otherwise.
  template <class T>
  const T* GetAs(std::string_view key) const {
    const std::any* value = Get(key);
    return value ? std::any_cast<T>(value) : nullptr;
  }

  // --- The reply ---

  // The writer handlers write through.
  Writer& writer() { return *writer_; }
  // Puts `writer` in front for the rest of this request; the context keeps it (and every
  // writer installed before) alive until the request ends.
  void SetWriter(std::shared_ptr<Writer> writer);

  // Sets a reply header, replacing any of that name; an empty value removes it.
  void Header(std::string_view name, std::string_view value);
  // Sets the reply status without writing a body.
  void Status(int status);
  // Writes `value` as the JSON body with that status ("application/json; charset=utf-8").
  // Text that is not valid UTF-8 is sent with U+FFFD in its place.
  void JSON(int status, const nlohmann::json& value);
  // Writes `bytes` as the body with that status and content type.
  void Data(int status, std::string_view contentType, std::string_view bytes);
  // Sends the file at `path` with status 200 and that content type, streamed from disk; a
  // non-empty `downloadName` makes it an attachment of that name. When the path is not a
  // regular file the reply is 404. With `deleteAfter` the file is deleted once sent (and
  // always sent whole). Otherwise the reply carries Last-Modified and answers the request's
  // conditions: 304 when the file is not newer than If-Modified-Since (GET, HEAD), 206
  // with Content-Range for a single satisfiable Range of a GET (unless If-Range names
  // another date), 416 for a range past the end.
  void File(const std::string& path, std::string_view contentType, std::string_view downloadName, bool deleteAfter);
  // Answers 404 with the standard not-found body.
  void NotFound();

 private:
  struct ParsedBody;
  const ParsedBody& Parsed() const;

  const Request& request_;
  std::string path_;
  const Route* route_;
  PathParams params_;
  Values query_;
  std::vector<const HandlerFunc*> chain_;
  size_t next_ = 0;
  bool aborted_ = false;
  std::map<std::string, std::any, std::less<>> store_;
  std::vector<std::shared_ptr<Writer>> writers_;
  Writer* writer_;
  mutable std::unique_ptr<ParsedBody> parsed_;
};

}  // namespace cv::http
