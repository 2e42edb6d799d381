#pragma once
// A push parser over expat: parts are fed in chunks as they inflate, and the handler sees
// elements by their local names (prefixes dropped), so no part is ever held as a tree.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/result.h"

struct XML_ParserStruct;

namespace cv::excel {

// The attributes of one start tag, looked up by local name.
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
  // The value of the attribute with that local name; empty when absent.
  std::string_view Get(std::string_view local_name) const;
  bool Has(std::string_view local_name) const;

 private:
  const char** pairs_;
};

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void Start(std::string_view name, const XmlAttributes& attributes) {}
  virtual void End(std::string_view name) {}
  // Character data, possibly in several pieces for one text node.
  virtual void Text(std::string_view text) {}

  // Ends the parse early with success (the rest of the part is not read).
  void Finish() { finished_ = true; }
  // Ends the parse with an error that names what is wrong with the part.
  void Fail(std::string detail) { error_ = std::move(detail); }
  // Ends the parse with a message that stands as it is (a cap was reached).
  void Refuse(std::string message) {
    error_ = std::move(message);
    refused_ = true;
  }
  bool finished() const { return finished_; }
  bool failed() const { return !error_.empty(); }
  bool refused() const { return refused_; }
  const std::string& error() const { return error_; }

 private:
  bool finished_ = false;
  bool refused_ = false;
  std::string error_;
};

// The longest piece of markup (a tag with its attributes, a comment) the parser may hold
// whole; texts are handed on in pieces, so only markup makes it hold much.
inline constexpr std::uint64_t kMaxMarkupBytes = 4ull << 20;

class XmlStream {
 public:
  // part names the part in error messages.
  XmlStream(std::string part, XmlHandler& handler);
  ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;

  // Parses one more chunk; false once the parse has ended (finished, failed, or refused
  // with TooLongMarkupMessage when the parser holds more than kMaxMarkupBytes unreported).
  bool Feed(std::string_view chunk);
  // Ends the input. The error of a malformed, truncated or refused part, or of the
  // handler; success when the handler finished early.
  Status Close();

 private:
  bool Parse(const char* data, int size, bool final);
  XML_ParserStruct* parser_;
  std::string part_;
  XmlHandler& handler_;
  Status status_;
  bool ended_ = false;
  std::uint64_t fed_ = 0;  // bytes handed to the parser so far
};

}  // namespace cv::excel
