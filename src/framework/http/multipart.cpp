/*
 * Splits a multipart body into fields and files in one forward pass. Run walks from one delimiter
 * line to the next, cutting out each part's header block and content, and AddPart files the part
 * by its Content-Disposition. The first malformed part fails the whole form, so a caller gets no
 * partial result.
 */
#include "framework/http/multipart.h"

#include "framework/http/media_type.h"
#include "framework/http/text.h"

namespace cv::http {
namespace {

constexpr std::string_view kCrlf = "\r\n";

Status FormatError(std::string_view what) { return Status::Error("上传表单格式错误：" + std::string(what)); }

// The name without any folder part: browsers on some systems send a full path.
std::string BaseName(std::string_view name) {
  // Both separators count on every platform: "C:\pics\a.png" gives "a.png", and a name ending in a
  // separator gives an empty one.
  size_t cut = name.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

class Parser {
 public:
  Parser(std::string_view body, std::string_view boundary) : body_(body), delimiter_("--" + std::string(boundary)) {}

  Result<MultipartForm> Run() {
    size_t at = body_.starts_with(delimiter_) ? 0 : FindDelimiter(0);
    if (at == std::string_view::npos) return FormatError("找不到分隔符");
    at = at == 0 ? 0 : at + kCrlf.size();
    MultipartForm form;
    while (true) {
      // With boundary "b" and body "--b\r\nH: v\r\n\r\nhi\r\n--b--", `after` is 3, the headers
      // start at 5 and the content at 13; the next delimiter is found at 15, so the content is
      // "hi", and `at` becomes 17.
      size_t after = at + delimiter_.size();
      // The closing delimiter ends the parse; whatever follows it is ignored.
      if (body_.substr(after, 2) == "--") return form;
      size_t headersStart = SkipPadding(after);
      if (body_.substr(headersStart, 2) != kCrlf) return FormatError("分隔符后缺少换行");
      headersStart += kCrlf.size();

      size_t contentStart;
      std::string_view headers;
      // A part without headers has its blank line right here, so the four-byte search below would
      // miss it and run on into the content.
      if (body_.substr(headersStart, 2) == kCrlf) {
        contentStart = headersStart + 2;
      } else {
        size_t end = body_.find("\r\n\r\n", headersStart);
        if (end == std::string_view::npos) return FormatError("分段头不完整");
        headers = body_.substr(headersStart, end - headersStart);
        contentStart = end + 4;
      }
      size_t next = FindDelimiter(contentStart);
      if (next == std::string_view::npos) return FormatError("缺少结束分隔符");
      if (Status s = AddPart(form, headers, body_.substr(contentStart, next - contentStart)); !s) return s;
      // Steps over the CRLF, which belongs to the delimiter and not to the content, so `at` is on
      // the dashes again.
      at = next + kCrlf.size();
    }
  }

 private:
  size_t SkipPadding(size_t i) const {
    while (i < body_.size() && (body_[i] == ' ' || body_[i] == '\t')) ++i;
    return i;
  }

  // The position of the next CRLF that starts a real delimiter line at or after `from`:
  // the boundary text must be followed by "--" or by optional blanks and CRLF.
  size_t FindDelimiter(size_t from) const {
    std::string line = std::string(kCrlf) + delimiter_;
    for (size_t at = body_.find(line, from); at != std::string_view::npos; at = body_.find(line, at + 1)) {
      size_t after = at + line.size();
      // Content may hold the boundary as a prefix: with boundary "b", a line starting "--bc" is
      // passed over as data.
      if (body_.substr(after, 2) == "--" || body_.substr(SkipPadding(after), 2) == kCrlf) return at;
    }
    return std::string_view::npos;
  }

  static Status AddPart(MultipartForm& form, std::string_view headers, std::string_view content) {
    std::string disposition, contentType;
    while (!headers.empty()) {
      size_t end = headers.find(kCrlf);
      std::string_view line = headers.substr(0, end);
      // The block comes without its final CRLF, so the last line is the one where none is found.
      headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + 2);
      size_t colon = line.find(':');
      if (colon == std::string_view::npos) return FormatError("分段头缺少冒号");
      std::string_view name = TrimBlanks(line.substr(0, colon));
      std::string value(TrimBlanks(line.substr(colon + 1)));
      if (EqualsIgnoreCase(name, "Content-Disposition")) disposition = std::move(value);
      else if (EqualsIgnoreCase(name, "Content-Type")) contentType = std::move(value);
    }
    MediaType parsed = ParseMediaType(disposition);
    auto fieldName = parsed.params.find("name");
    // A part without a usable name is dropped silently; the rest of the form still parses.
    if (fieldName == parsed.params.end() || fieldName->second.empty()) return Status::Ok();
    auto fileName = parsed.params.find("filename");
    // An empty filename makes the part an ordinary field. Repeated names append, keeping their
    // values in body order.
    if (fileName == parsed.params.end() || fileName->second.empty()) {
      form.fields[fieldName->second].emplace_back(content);
      return Status::Ok();
    }
    form.files.push_back({fieldName->second, BaseName(fileName->second), std::move(contentType), content});
    return Status::Ok();
  }

  std::string_view body_;
  std::string delimiter_;
};

}  // namespace

Result<MultipartForm> ParseMultipart(std::string_view body, std::string_view boundary) {
  // An empty boundary would leave "--" alone as the delimiter, which ordinary content can match.
  if (boundary.empty()) return Status::Error("上传表单缺少分隔符（boundary）");
  return Parser(body, boundary).Run();
}

}  // namespace cv::http
