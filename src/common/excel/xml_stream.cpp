#include "common/excel/xml_stream.h"

#include <expat.h>

#include "common/excel/reader_messages.h"

namespace cv::excel {
namespace {

// One pass over the name: called for every element and attribute of a sheet.
std::string_view LocalName(const char* name) {
  const char* start = name;
  const char* c = name;
  for (; *c; ++c) {
    // For "x:row" start moves past the colon and leaves "row"; without a colon it stays at the
    // beginning.
    if (*c == ':') start = c + 1;
  }
  return std::string_view(start, static_cast<std::size_t>(c - start));
}

struct Context {
  XML_Parser parser;
  XmlHandler* handler;
  bool refused_doctype = false;
  std::uint64_t reported = 0;  // where the last event began: what lies past it is held
};

// Notes where the event began, and stops the parse once the handler is done.
void AfterEvent(Context* context) {
  context->reported = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(context->parser));
  if (context->handler->finished() || context->handler->failed()) {
    XML_StopParser(context->parser, XML_FALSE);
  }
}

void OnStart(void* data, const char* name, const char** attributes) {
  auto* context = static_cast<Context*>(data);
  context->handler->Start(LocalName(name), XmlAttributes(attributes));
  AfterEvent(context);
}

void OnEnd(void* data, const char* name) {
  auto* context = static_cast<Context*>(data);
  context->handler->End(LocalName(name));
  AfterEvent(context);
}

void OnText(void* data, const char* text, int length) {
  auto* context = static_cast<Context*>(data);
  context->handler->Text(std::string_view(text, static_cast<std::size_t>(length)));
  AfterEvent(context);
}

// Workbook parts never carry a DTD; refusing it shuts out entity expansion altogether.
void OnDoctype(void* data, const char*, const char*, const char*, int) {
  auto* context = static_cast<Context*>(data);
  context->refused_doctype = true;
  XML_StopParser(context->parser, XML_FALSE);
}

}  // namespace

std::string_view XmlAttributes::Get(std::string_view local_name) const {
  // pairs_ alternates names and values and ends with a null name, hence the step of two. The first
  // match wins: of "r:id" and "id", the earlier one is taken.
  for (const char** p = pairs_; p && *p; p += 2) {
    if (LocalName(p[0]) == local_name) return p[1];
  }
  return {};
}

bool XmlAttributes::Has(std::string_view local_name) const {
  for (const char** p = pairs_; p && *p; p += 2) {
    if (LocalName(p[0]) == local_name) return true;
  }
  return false;
}

XmlStream::XmlStream(std::string part, XmlHandler& handler)
    : parser_(XML_ParserCreate("UTF-8")), part_(std::move(part)), handler_(handler) {
  if (parser_ == nullptr) throw std::bad_alloc();
  auto* context = new Context{parser_, &handler_};
  XML_SetUserData(parser_, context);
  XML_SetElementHandler(parser_, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser_, OnText);
  XML_SetStartDoctypeDeclHandler(parser_, OnDoctype);
}

XmlStream::~XmlStream() {
  // The Context is reachable only through the parser, so it must go before the parser is freed.
  delete static_cast<Context*>(XML_GetUserData(parser_));
  XML_ParserFree(parser_);
}

bool XmlStream::Parse(const char* data, int size, bool final) {
  if (ended_) return false;
  if (XML_Parse(parser_, data, size, final ? XML_TRUE : XML_FALSE) == XML_STATUS_OK) {
    if (final) ended_ = true;
    return !ended_;
  }
  ended_ = true;
  auto* context = static_cast<Context*>(XML_GetUserData(parser_));
  // The handler's own reason comes first, since after a stop expat's error code only says that
  // parsing was aborted. A finished handler matches no branch and leaves status_ a success.
  if (handler_.failed()) {
    status_ = Status::Error(handler_.refused() ? handler_.error() : CorruptPartMessage(part_, handler_.error()));
  } else if (context->refused_doctype) {
    status_ = Status::Error(CorruptPartMessage(part_, "不支持含 DTD 的 XML"));
  } else if (!handler_.finished()) {
    status_ = Status::Error(CorruptPartMessage(part_, "XML 格式错误（第 " +
                                                          std::to_string(XML_GetCurrentLineNumber(parser_)) + " 行：" +
                                                          XML_ErrorString(XML_GetErrorCode(parser_)) + "）"));
  }
  return false;
}

bool XmlStream::Feed(std::string_view chunk) {
  // expat takes int lengths; the zip layer hands out far smaller chunks.
  if (!Parse(chunk.data(), static_cast<int>(chunk.size()), false)) return false;
  fed_ += chunk.size();
  // expat holds a tag, attributes and all, until it ends: a long one is cut off here.
  if (fed_ - static_cast<Context*>(XML_GetUserData(parser_))->reported > kMaxMarkupBytes) {
    status_ = Status::Error(TooLongMarkupMessage(kMaxMarkupBytes));
    ended_ = true;
    return false;
  }
  return true;
}

Status XmlStream::Close() {
  // The empty final chunk makes expat report a document that breaks off midway. If the parse has
  // already ended, Parse returns at once and status_ stands.
  Parse("", 0, true);
  return status_;
}

}  // namespace cv::excel
