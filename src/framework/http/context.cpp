/*
 * Carries one request through its handler chain. The constructor splits the query off the target
 * and wraps the response in a first writer. Next then walks the chain with a cursor that nested
 * calls share. Form lookups go through one lazily filled parse of the body, and reply methods go
 * through the writer installed last, so a middleware that calls SetWriter sees what later handlers
 * send.
 */
#include "framework/http/context.h"

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "framework/http/byte_range.h"
#include "framework/http/http_date.h"
#include "framework/http/media_type.h"
#include "framework/http/message.h"
#include "framework/http/multipart.h"
#include "framework/http/writer.h"

namespace cv::http {

// The form fields and files of the body, parsed once on first use.
struct Context::ParsedBody {
  cv::Status status;
  // Set before parsing, so a malformed upload can be told from a body that is no upload at all.
  bool multipart = false;
  Values fields;
  std::vector<FilePart> files;
};

// The request is held by reference and must outlive the context; the other arguments are moved in.
Context::Context(const Request& request, Response& response, std::string path, const Route* route, PathParams params,
                 std::vector<const HandlerFunc*> chain)
    : request_(request), path_(std::move(path)), route_(route), params_(std::move(params)), chain_(std::move(chain)) {
  // Only the first '?' separates: "/a?x=1?y" gives the query "x=1?y".
  size_t q = request.target.find('?');
  if (q != std::string::npos) query_ = ParseQuery(std::string_view(request.target).substr(q + 1));
  writers_.push_back(std::make_shared<MessageWriter>(response));
  writer_ = writers_.back().get();
}

// Defined here because destroying parsed_ needs the complete ParsedBody, which the header only
// declares.
Context::~Context() = default;

void Context::Next() {
  while (!aborted_ && next_ < chain_.size()) {
    // The cursor moves before the call, so a nested Next starts at the following handler. With A,
    // B, C and A calling Next, the inner loop runs B and C and leaves next_ at 3; A then resumes,
    // and the outer loop ends.
    const HandlerFunc& handler = *chain_[next_++];
    handler(*this);
  }
}

// Only raises a flag that Next tests between handlers; the current handler still runs to its end.
void Context::Abort() { aborted_ = true; }

void Context::AbortWithStatus(int status) {
  Status(status);
  Abort();
}

bool Context::IsAborted() const { return aborted_; }

const std::string& Context::Method() const { return request_.method; }

const std::string& Context::FullPath() const {
  // Static, so that the reference returned for an unmatched request stays valid.
  static const std::string kNone;
  return route_ ? route_->pattern : kNone;
}

std::string Context::Param(std::string_view name) const {
  for (auto& p : params_)
    if (p.name == name) return p.value;
  return {};
}

// A key whose first value is the empty string counts as present, so callers get "" and not their
// fallback.
static std::optional<std::string> FirstValue(const Values& values, std::string_view key) {
  auto it = values.find(key);
  if (it == values.end() || it->second.empty()) return std::nullopt;
  return it->second.front();
}

std::string Context::Query(std::string_view key) const { return DefaultQuery(key, ""); }

std::string Context::DefaultQuery(std::string_view key, std::string_view fallback) const {
  return FirstValue(query_, key).value_or(std::string(fallback));
}

std::optional<std::string> Context::GetQuery(std::string_view key) const { return FirstValue(query_, key); }

std::vector<std::string> Context::QueryArray(std::string_view key) const {
  auto it = query_.find(key);
  return it == query_.end() ? std::vector<std::string>{} : it->second;
}

std::string Context::GetHeader(std::string_view name) const { return request_.HeaderValue(name); }

std::string Context::ContentType() const { return ParseMediaType(GetHeader("Content-Type")).type; }

const std::string& Context::ClientIP() const { return request_.remoteAddr; }

const std::string& Context::Body() const { return request_.body; }

// A failed parse is kept as well: later calls report the same status without reading the body
// again. The cache is filled without a lock from a const method.
const Context::ParsedBody& Context::Parsed() const {
  if (parsed_) return *parsed_;
  parsed_ = std::make_unique<ParsedBody>();
  MediaType type = ParseMediaType(GetHeader("Content-Type"));
  if (type.type == "application/x-www-form-urlencoded") {
    auto fields = ParseUrlEncodedForm(request_.body);
    if (fields) parsed_->fields = std::move(*fields);
    else parsed_->status = fields.status();
  } else if (type.type == "multipart/form-data") {
    parsed_->multipart = true;
    auto form = ParseMultipart(request_.body, type.params["boundary"]);
    if (form) {
      parsed_->fields = std::move(form->fields);
      parsed_->files = std::move(form->files);
    } else {
      parsed_->status = form.status();
    }
  }
  return *parsed_;
}

Result<const Values*> Context::PostFormValues() const {
  const ParsedBody& parsed = Parsed();
  if (!parsed.status) return parsed.status;
  // Points into the cached parse, so it is valid as long as the context.
  return &parsed.fields;
}

std::string Context::PostForm(std::string_view key) const { return DefaultPostForm(key, ""); }

std::string Context::DefaultPostForm(std::string_view key, std::string_view fallback) const {
  return GetPostForm(key).value_or(std::string(fallback));
}

std::optional<std::string> Context::GetPostForm(std::string_view key) const {
  const ParsedBody& parsed = Parsed();
  // A malformed body looks like an absent key here; PostFormValues tells the two apart.
  if (!parsed.status) return std::nullopt;
  return FirstValue(parsed.fields, key);
}

Result<UploadedFile> Context::FormFile(std::string_view name) const {
  const ParsedBody& parsed = Parsed();
  // Tested ahead of the status, so a urlencoded body gets this message even when its parsing
  // failed.
  if (!parsed.multipart) return cv::Status::Error("请求不是文件上传表单（multipart/form-data）");
  if (!parsed.status) return parsed.status;
  for (const FilePart& part : parsed.files)
    if (part.fieldName == name) return UploadedFile{part.fileName, part.contentType, part.content};
  return cv::Status::Error("缺少上传文件：" + std::string(name));
}

Result<nlohmann::json> Context::JSONBody() const {
  // These four characters are JSON's whole whitespace, so a blank body is reported as empty and
  // not as a syntax error.
  if (request_.body.find_first_not_of(" \t\r\n") == std::string::npos) return cv::Status::Error("请求数据为空");
  try {
    return nlohmann::json::parse(request_.body);
  } catch (const nlohmann::json::parse_error& e) {
    return cv::Status::Error("请求数据不是有效的 JSON：第 " + std::to_string(e.byte) + " 个字节处有误");
  }
}

void Context::Set(std::string key, std::any value) { store_[std::move(key)] = std::move(value); }

// The pointer survives Set calls for other keys, since map nodes do not move; a Set of the same
// key changes the value behind it.
const std::any* Context::Get(std::string_view key) const {
  auto it = store_.find(key);
  return it == store_.end() ? nullptr : &it->second;
}

// Must not be null, as the reply methods dereference it unchecked. Earlier writers stay in the
// list because a new one may forward to them.
void Context::SetWriter(std::shared_ptr<Writer> writer) {
  writers_.push_back(std::move(writer));
  writer_ = writers_.back().get();
}

void Context::Header(std::string_view name, std::string_view value) {
  if (value.empty()) writer_->RemoveHeader(name);
  else writer_->SetHeader(name, value);
}

void Context::Status(int status) { writer_->WriteHeader(status); }

void Context::JSON(int status, const nlohmann::json& value) {
  // Compact output with non-ASCII text left as it is; without the replace handler, dump throws on
  // invalid UTF-8.
  Data(status, "application/json; charset=utf-8", value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Context::Data(int status, std::string_view contentType, std::string_view bytes) {
  writer_->SetHeader("Content-Type", contentType);
  writer_->WriteHeader(status);
  writer_->Write(bytes);
}

// `attachment` with the exact UTF-8 name, and a plain-ASCII one (a '_' for each other
// character) for clients that read no other.
static std::string AttachmentHeader(std::string_view name) {
  std::string plain;
  // Unsigned, since a signed char would make bytes from 0x80 up negative and defeat the range
  // tests.
  for (unsigned char c : name) {
    if (c >= 0x80 && c < 0xC0) continue;  // the rest of a UTF-8 character
    // Quotes and backslashes would break the quoted string. "é.txt" starts with the bytes C3 A9:
    // C3 becomes '_', A9 was skipped, giving "_.txt".
    plain += (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') ? '_' : static_cast<char>(c);
  }
  return "attachment; filename=\"" + plain + "\"; filename*=UTF-8''" + PercentEncode(name);
}

void Context::File(const std::string& path, std::string_view contentType, std::string_view downloadName,
                   bool deleteAfter) {
  namespace fs = std::filesystem;
  std::error_code error;
  bool regular = fs::is_regular_file(path, error);
  std::uint64_t size = regular ? fs::file_size(path, error) : 0;
  // Skipped after an earlier error, because a successful call clears the error code and would hide
  // that file_size failed.
  auto written = regular && !error ? fs::last_write_time(path, error) : fs::file_time_type();
  if (!regular || error) {
    NotFound();
    return;
  }
  // Deferred until the reply is known to carry the file, so a 304 or 416 gets no
  // Content-Disposition.
  auto describe = [&] {
    writer_->SetHeader("Content-Type", contentType);
    if (!downloadName.empty()) writer_->SetHeader("Content-Disposition", AttachmentHeader(downloadName));
  };
  // A file made for this one reply is gone once sent: no later request can ask for a part.
  if (deleteAfter) {
    describe();
    writer_->WriteHeader(200);
    writer_->WriteFile(path, true);
    return;
  }
  // Cut to whole seconds, all an HTTP date can hold. One value then serves both the header and the
  // comparison below, whichever way to_time_t treats fractions.
  auto modified = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
  std::string lastModified = FormatHttpDate(std::chrono::system_clock::to_time_t(modified));
  // Set ahead of the conditions, so the 304, 416, 206 and 200 replies below all carry both
  // headers.
  writer_->SetHeader("Last-Modified", lastModified);
  writer_->SetHeader("Accept-Ranges", "bytes");
  if (Method() == "GET" || Method() == "HEAD") {
    auto since = ParseHttpDate(GetHeader("If-Modified-Since"));
    // Equality is the usual case: the client sends back the Last-Modified it was given. A missing
    // or unreadable date gives nullopt and skips this.
    if (since && std::chrono::system_clock::to_time_t(modified) <= *since) {
      writer_->WriteHeader(304);
      return;
    }
  }
  // If-Range names the version the client holds a part of: another version is sent whole.
  std::string ifRange = GetHeader("If-Range");
  RangeChoice range;
  // If-Range is compared as text, so an entity tag or a date written differently does not match
  // and the Range header is ignored.
  if (Method() == "GET" && (ifRange.empty() || ifRange == lastModified)) range = ChooseRange(GetHeader("Range"), size);
  if (range.kind == RangeChoice::kUnsatisfiable) {
    writer_->SetHeader("Content-Range", "bytes */" + std::to_string(size));
    Data(416, "text/plain; charset=utf-8", "416 requested range not satisfiable");
    return;
  }
  describe();
  if (range.kind == RangeChoice::kPart) {
    const ByteRange& part = range.part;
    // The last position is inclusive: offset 500 and length 200 of 1000 bytes give "bytes
    // 500-699/1000". This relies on a length of at least 1.
    writer_->SetHeader("Content-Range", "bytes " + std::to_string(part.offset) + "-" +
                                            std::to_string(part.offset + part.length - 1) + "/" + std::to_string(size));
    writer_->WriteHeader(206);
    writer_->WriteFilePart(path, part);
    return;
  }
  writer_->WriteHeader(200);
  writer_->WriteFile(path, false);
}

// The loopback server answers with the same body when it cannot open a reply's file.
void Context::NotFound() { Data(404, "text/plain; charset=utf-8", kNotFoundBody); }

}  // namespace cv::http
