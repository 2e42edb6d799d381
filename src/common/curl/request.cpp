/*
 * Sends one HTTP request through a libcurl handle created for that call, so the only state shared
 * between calls is the library's one-time setup. Send first builds and checks the address and the
 * header lines, then shortens the time limit to the deadline, and only then creates the handle and
 * performs the transfer. The reply is gathered by a callback into a local string. Each failure
 * along the way returns as an error Status before any reply text is handed out.
 */
#include "common/curl/request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "framework/http/text.h"
#include "framework/http/url.h"

namespace cv::curl {

namespace {

void GlobalInit() {
  static std::once_flag once;
  // Concurrent first requests wait here until the one global setup has finished.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Pairs sorted by name, names and values escaped.
std::string EncodeValues(const http::Values& values) {
  // Order comes from the map; several values of one name each become a pair, as in "a=1&a=2".
  std::string out;
  for (const auto& [name, list] : values)
    for (const auto& value : list) {
      if (!out.empty()) out += '&';
      out += http::PercentEncode(name) + "=" + http::PercentEncode(value);
    }
  return out;
}

std::string EncodeForm(const TextMap& form) {
  http::Values values;
  for (const auto& [name, value] : form) values[name] = {value};
  return EncodeValues(values);
}

std::string UrlPart(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return "";
  std::string out(text);
  // libcurl allocated the text, so it is copied out and must be released with curl_free.
  curl_free(text);
  return out;
}

// The address with the query merged in (GET), checked to be http or https.
Result<std::string> BuildUrl(const RequestOptions& options, bool isGet) {
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url) return Status::Error("无法解析地址");
  if (CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, options.Url.c_str(), 0); rc != CURLUE_OK)
    return Status::Error(std::string("无法解析地址: ") + curl_url_strerror(rc));
  std::string scheme = http::AsciiLower(UrlPart(url.get(), CURLUPART_SCHEME));
  if (scheme != "http" && scheme != "https") return Status::Error("不支持的协议: " + scheme);
  if (isGet) {
    http::Values query = http::ParseQuery(UrlPart(url.get(), CURLUPART_QUERY));
    // Assigning a one-element list drops all earlier values of the name: "?a=1&a=2" with a = 3 in
    // Query becomes "?a=3".
    for (const auto& [name, value] : options.Query) query[name] = {value};
    std::string encoded = EncodeValues(query);
    // A null part removes the query altogether.
    curl_url_set(url.get(), CURLUPART_QUERY, encoded.empty() ? nullptr : encoded.c_str(), 0);
  }
  return UrlPart(url.get(), CURLUPART_URL);
}

bool IsTokenChar(unsigned char c) {
  // Taken as unsigned, bytes of non-ASCII text lie above 0x7f and are refused along with controls,
  // space and DEL.
  return c > 0x20 && c < 0x7f &&
         std::string_view("\"(),/:;<=>?@[\\]{}").find(static_cast<char>(c)) == std::string_view::npos;
}

// "user-agent" as "User-Agent".
std::string CanonicalName(std::string_view name) {
  std::string out(name);
  bool upper = true;
  for (char& c : out) {
    c = upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : http::AsciiLower(c);
    // Each hyphen makes the following letter upper case, and the rest are lowered: "x-request-ID"
    // becomes "X-Request-Id".
    upper = c == '-';
  }
  return out;
}

// One "Name: value" line per header; a name that is no token or a value with a line
// break or NUL would let the text start a header of its own.
Result<std::string> HeaderLine(const std::string& name, const std::string& value) {
  if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return IsTokenChar(c); }))
    return Status::Error("请求头名称无效: " + name);
  // The length 3 is spelled out because the NUL would otherwise end the literal and go unsearched.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
    return Status::Error("请求头 " + name + " 的值含有换行");
  return CanonicalName(name) + ": " + value;
}

bool HasHeader(const TextMap& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& header) { return http::EqualsIgnoreCase(header.first, name); });
}

std::string PostBody(const RequestOptions& options) {
  // The first body present wins, and the others are ignored without an error.
  if (!options.RawBody.empty()) return options.RawBody;
  if (options.Form) return EncodeForm(*options.Form);
  if (options.JsonBody) return options.JsonBody->dump();
  return "";
}

size_t AppendBody(char* data, size_t size, size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  // libcurl takes any other count as a write error and aborts the transfer.
  return size * count;
}

}  // namespace

Result<std::string> Request::Send(const RequestOptions& options) const {
  GlobalInit();
  const bool isPost = http::AsciiLower(options.Method) == "post";
  auto url = BuildUrl(options, !isPost);
  if (!url) return url.status();

  std::unique_ptr<curl_slist, ListDeleter> headers;
  auto addHeader = [&headers](const std::string& line) {
    headers.reset(curl_slist_append(headers.release(), line.c_str()));
  };
  for (const auto& [name, value] : options.Headers) {
    auto line = HeaderLine(name, value);
    if (!line) return line.status();
    addHeader(*line);
  }
  // libcurl would add a form content type and a 100-continue wait of its own.
  if (isPost && !HasHeader(options.Headers, "Content-Type")) addHeader("Content-Type:");
  // A header line with nothing after its colon tells libcurl to leave that header out; a caller's
  // own Expect is kept.
  if (!HasHeader(options.Headers, "Expect")) addHeader("Expect:");

  auto timeout = timeout_;
  if (options.Context) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*options.Context - Clock::now());
    if (left.count() <= 0) return Status::Error("请求超时：已过截止时间");
    // The shorter limit wins: a 30 s timeout with 5 s left until the deadline gives 5 s.
    timeout = std::min(timeout, left);
  }

  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) return Status::Error("无法创建请求");
  CURL* e = easy.get();
  std::string body;
  std::string postBody;
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(e, CURLOPT_URL, url->c_str());
  // BuildUrl checked only the first address; the redirect list below holds the same rule for every
  // address the server sends us on to.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // By libcurl's default, a POST answered with 301, 302 or 303 is followed as a GET.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // request threads: no SIGALRM for time limits
  // At least 1 ms, since libcurl reads 0 as no time limit.
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max<long>(1, static_cast<long>(timeout.count())));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  // libcurl keeps the pointer without copying the list, so headers must live until the transfer is
  // over.
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
  if (isPost) {
    postBody = PostBody(options);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // The explicit size lets a body with NUL bytes go out whole instead of being measured as a C
    // string.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody.size()));
    // Not copied by libcurl: postBody is declared outside this block so that it still exists
    // during curl_easy_perform.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, postBody.data());
  }

  CURLcode rc = curl_easy_perform(e);
  // The buffer starts empty and libcurl may leave it so; the general text for the code then stands
  // in.
  if (rc != CURLE_OK) return Status::Error(error[0] ? std::string(error) : std::string(curl_easy_strerror(rc)));
  return body;
}

Request NewClient(std::chrono::milliseconds timeout) { return Request(timeout); }

}  // namespace cv::curl
