/*
 * Answers the web view's requests for the shell's own scheme, either from the embedded assets or
 * through the request handler. onRequest replies at once when an asset matches; otherwise it
 * builds a SchemeRequest, whose body is read chunk by chunk on the main loop before dispatch posts
 * it to the worker pool. There runHandler gets the reply and opens its body as a stream, and
 * RunOnMain carries both back to respond. No one else keeps track of a SchemeRequest: the path
 * ends in finishWithError or in runHandler's last step, and each releases its references and
 * deletes it.
 */
#include "shell/scheme_handler.h"

#include <gio/gio.h>
#include <glib/gstdio.h>
#include <webkit2/webkit2.h>

#include <exception>
#include <memory>
#include <string>

#include "framework/assets/assets.h"
#include "shell/main_thread.h"
#include "shell/origin.h"
#include "shell/part_stream.h"
#include "shell/worker_pool.h"

namespace cv::shell {

// One request of the web view on its way through the engine.
struct SchemeRequest {
  SchemeHandler* owner;
  WebKitURISchemeRequest* webkit;  // one reference, released when finished
  // Held only while the body is being read; null when there is none and again once dispatch has
  // released it.
  GInputStream* body = nullptr;
  cv::http::Request message;
};

namespace {

// In-process requests come from this machine; the engine may record that address.
constexpr const char* kInProcessPeer = "127.0.0.1";

// Ends a request without a reply and frees it, so `r` must not be used afterwards. Both callers
// run on the main thread, at points where no worker holds the request.
void finishWithError(SchemeRequest* r, const char* why) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, why);
  webkit_uri_scheme_request_finish_error(r->webkit, error);
  g_error_free(error);
  g_object_unref(r->webkit);
  if (r->body) g_object_unref(r->body);
  delete r;
}

// Main thread only. The response takes its own reference to `stream`, so callers still release
// theirs; a `length` of -1 means the size is unknown.
void respond(WebKitURISchemeRequest* webkit, int status, const std::vector<cv::http::Header>& headers,
             GInputStream* stream, gint64 length) {
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  webkit_uri_scheme_response_set_status(response, status, soup_status_get_phrase(status));
  SoupMessageHeaders* out = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& h : headers) {
    soup_message_headers_append(out, h.name.c_str(), h.value.c_str());
    // WebKit keeps the content type apart from the header list, so it is set in both places;
    // header names compare without regard to case.
    if (g_ascii_strcasecmp(h.name.c_str(), "Content-Type") == 0)
      webkit_uri_scheme_response_set_content_type(response, h.value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, out);  // takes `out`
  webkit_uri_scheme_request_finish_with_response(webkit, response);
  g_object_unref(response);
}

GInputStream* memoryStream(std::string body) {
  // The text moves to the heap and belongs to the GBytes, so a large body is not copied and lives
  // until the stream lets go of it.
  auto* owned = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(
      owned->data(), owned->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  return stream;
}

// The reply's body as a stream: its text, or the file (or the part of it) it names read
// from disk. A file that is to go after sending is unlinked at once: the open stream keeps
// its content.
GInputStream* bodyStream(cv::http::Response& reply, gint64* length) {
  if (reply.bodyFile.empty()) {
    *length = static_cast<gint64>(reply.body.size());
    return memoryStream(std::move(reply.body));
  }
  GFile* file = g_file_new_for_path(reply.bodyFile.c_str());
  GFileInputStream* in = g_file_read(file, nullptr, nullptr);
  // The size is asked of the open stream, not of the path. Without it the length is -1: a whole
  // file is still sent, a range is refused below.
  GFileInfo* info = in ? g_file_input_stream_query_info(in, G_FILE_ATTRIBUTE_STANDARD_SIZE, nullptr, nullptr) : nullptr;
  *length = info ? g_file_info_get_size(info) : -1;
  if (info) g_object_unref(info);
  g_object_unref(file);
  if (reply.deleteFileAfter) g_unlink(reply.bodyFile.c_str());
  const auto& part = reply.bodyFileRange;
  // The range must fit the file as it is now: in 1000 bytes, offset 900 with length 100 passes and
  // length 101 does not. The seek has to precede NewPartStream, which reads from the current
  // position.
  if (in && part &&
      (*length < 0 || part->offset + part->length > static_cast<guint64>(*length) ||
       !g_seekable_seek(G_SEEKABLE(in), static_cast<goffset>(part->offset), G_SEEK_SET, nullptr, nullptr)))
    g_clear_object(&in);  // the file shrank since the reply was chosen
  if (!in) {
    // Changes the caller's reply, so runHandler must read the status after this call.
    reply.status = 404;
    *length = 0;
    return memoryStream("");
  }
  if (!part) return G_INPUT_STREAM(in);
  *length = static_cast<gint64>(part->length);
  // The part stream holds its own reference, which leaves it the sole owner after the unref below.
  GInputStream* stream = NewPartStream(G_INPUT_STREAM(in), part->length);
  g_object_unref(in);
  return stream;
}

// Runs on a worker thread. When the handler throws a std::exception, the page gets a 500 with an
// empty body and the text goes to standard error.
void runHandler(SchemeRequest* r) {
  cv::http::Response reply;
  try {
    reply = r->owner->handler()(std::move(r->message));
  } catch (const std::exception& e) {
    g_printerr("request handler failed: %s\n", e.what());
    reply = cv::http::Response{};
    reply.status = 500;
  }
  gint64 length = 0;
  GInputStream* stream = bodyStream(reply, &length);
  // WebKit's objects belong to the main thread, so the answer and the cleanup both happen there.
  // Once this is queued, the worker must not touch `r`.
  RunOnMain([r, status = reply.status, headers = std::move(reply.headers), stream, length] {
    respond(r->webkit, status, headers, stream, length);
    g_object_unref(stream);
    g_object_unref(r->webkit);
    delete r;
  });
}

void dispatch(SchemeRequest* r) {
  if (r->body) {
    g_object_unref(r->body);
    r->body = nullptr;
  }
  SchemeHandler* owner = r->owner;
  // After a successful Post the request belongs to the worker; after a refused one runHandler will
  // not run, so it has to be finished here.
  if (!owner->pool().Post([r] { runHandler(r); })) finishWithError(r, "the program is closing");
}

void readBody(SchemeRequest* r);

void onBodyChunk(GObject* source, GAsyncResult* result, gpointer data) {
  auto* r = static_cast<SchemeRequest*>(data);
  GError* error = nullptr;
  GBytes* chunk = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
  if (!chunk) {
    g_error_free(error);
    finishWithError(r, "the request body could not be read");
    return;
  }
  gsize size = 0;
  const char* bytes = static_cast<const char*>(g_bytes_get_data(chunk, &size));
  // An empty chunk marks the end of the body, and only then may the handler see the message.
  if (size == 0) {
    g_bytes_unref(chunk);
    dispatch(r);
    return;
  }
  r->message.body.append(bytes, size);
  g_bytes_unref(chunk);
  readBody(r);
}

// Asks for at most 64 KiB and returns at once; onBodyChunk appends the bytes and calls back here,
// so one read is pending at a time. A body of 150 KiB takes at least three chunks plus the empty
// one.
void readBody(SchemeRequest* r) {
  g_input_stream_read_bytes_async(r->body, 64 * 1024, G_PRIORITY_DEFAULT, nullptr, onBodyChunk, r);
}

void collectHeader(const char* name, const char* value, gpointer data) {
  static_cast<std::vector<cv::http::Header>*>(data)->push_back({name, value});
}

// False means that nothing was sent and the request should go on to the handler, as it does for
// methods other than GET and HEAD.
bool serveAsset(WebKitURISchemeRequest* webkit, const std::string& method, std::string_view path) {
  if (method != "GET" && method != "HEAD") return false;
  const std::string_view file = path == "/" ? std::string_view("index.html") : path;
  auto data = cv::assets::Find(file);
  if (!data) return false;
  const gint64 length = method == "HEAD" ? 0 : static_cast<gint64>(data->size());
  // The stream points into the asset's bytes without copying or freeing them, so they must stay in
  // place until the reply is sent. For HEAD it is empty.
  GInputStream* stream = g_memory_input_stream_new_from_data(data->data(), length, nullptr);
  respond(webkit, 200, {{"Content-Type", std::string(cv::assets::ContentType(file))}}, stream, length);
  g_object_unref(stream);
  return true;
}

void onRequest(WebKitURISchemeRequest* webkit, gpointer data) {
  const std::string uri = webkit_uri_scheme_request_get_uri(webkit);
  const std::string origin(kOrigin);
  if (uri.compare(0, origin.size(), origin) != 0 ||
      (uri.size() > origin.size() && uri[origin.size()] != '/' && uri[origin.size()] != '?')) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "unknown host");
    webkit_uri_scheme_request_finish_error(webkit, error);
    g_error_free(error);
    return;
  }
  std::string target = uri.substr(origin.size());
  // Gives the target a leading slash: nothing after the origin becomes "/", and "?x=1" becomes
  // "/?x=1".
  if (target.empty() || target[0] != '/') target.insert(0, "/");
  const char* rawMethod = webkit_uri_scheme_request_get_http_method(webkit);
  const std::string method = rawMethod ? rawMethod : "GET";
  // A view into `target`, so it must not be used once `target` is moved into the message below.
  const std::string_view path = std::string_view(target).substr(0, target.find('?'));
  if (serveAsset(webkit, method, path)) return;

  auto* r = new SchemeRequest{static_cast<SchemeHandler*>(data), webkit, nullptr, {}};
  // Keeps WebKit's request alive after this callback returns, until the answer is given.
  g_object_ref(webkit);
  r->message.method = method;
  r->message.target = std::move(target);
  r->message.remoteAddr = kInProcessPeer;
  if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(webkit))
    soup_message_headers_foreach(headers, collectHeader, &r->message.headers);
  // Only a body the page's script has turned into bytes may be read here: WebKit 2.50
  // crashes on a body that holds a Blob (see the page script of the bridge).
  if (method != "GET" && method != "HEAD") r->body = webkit_uri_scheme_request_get_http_body(webkit);
  if (r->body) readBody(r);
  else dispatch(r);
}

}  // namespace

SchemeHandler::SchemeHandler(RequestHandler handler, WorkerPool& pool) : handler_(std::move(handler)), pool_(pool) {}

// Hands `this` to WebKit as plain callback data, so this object must stay alive as long as the
// context can deliver requests.
void SchemeHandler::Register(WebKitWebContext* context) {
  const std::string scheme(kScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), onRequest, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace cv::shell
