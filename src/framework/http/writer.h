#pragma once
// The reply writer a request's handlers write through. Middleware may put a writer of its
// own in front (Context::SetWriter), for example one that keeps a copy of the body.
#include <string>
#include <string_view>

#include "framework/http/byte_range.h"

namespace cv::http {

struct Response;

class Writer {
 public:
  virtual ~Writer() = default;

  // Sets the HTTP status of the reply; the last call wins.
  virtual void WriteHeader(int status) = 0;
  // The status set so far (200 unless changed).
  virtual int Status() const = 0;

  // Replaces every header of that name (any case) with one of this value.
  virtual void SetHeader(std::string_view name, std::string_view value) = 0;
  // Removes every header of that name; nothing happens when there is none.
  virtual void RemoveHeader(std::string_view name) = 0;
  // The first header of that name; empty when absent.
  virtual std::string HeaderValue(std::string_view name) const = 0;

  // Appends bytes to the body.
  virtual void Write(std::string_view bytes) = 0;
  void WriteString(std::string_view text) { Write(text); }
  // Makes the body the content of the file at `path`, sent from disk in place of any
  // bytes written; the transport deletes the file after sending when `deleteAfter`.
  virtual void WriteFile(std::string path, bool deleteAfter) = 0;
  // Makes the body that part of the file at `path` (which stays on disk).
  virtual void WriteFilePart(std::string path, ByteRange part) = 0;

  // How many body bytes were written through Write.
  virtual size_t Size() const = 0;
  // Whether any body (bytes or a file) was written.
  virtual bool Written() const = 0;
};

// The writer at the bottom of every chain: it fills the request's Response.
class MessageWriter : public Writer {
 public:
  explicit MessageWriter(Response& response) : response_(response) {}

  void WriteHeader(int status) override;
  int Status() const override;
  void SetHeader(std::string_view name, std::string_view value) override;
  void RemoveHeader(std::string_view name) override;
  std::string HeaderValue(std::string_view name) const override;
  void Write(std::string_view bytes) override;
  void WriteFile(std::string path, bool deleteAfter) override;
  void WriteFilePart(std::string path, ByteRange part) override;
  size_t Size() const override;
  bool Written() const override;

 private:
  Response& response_;
};

}  // namespace cv::http
