#pragma once
// A reply writer that passes everything on and keeps a copy of the body, for middleware
// that reads a handler's reply after it has run.
#include <memory>
#include <string>
#include <string_view>

#include "framework/http/writer.h"

namespace cv::http {
class Context;
}

namespace cv::responsewriter {

class ResponseWriter : public cv::http::Writer {
 public:
  // Wraps `wrapped`, which must outlive this writer.
  explicit ResponseWriter(cv::http::Writer& wrapped) : wrapped_(wrapped) {}

  // Makes a ResponseWriter around the context's current writer and installs it for the
  // rest of the request; the returned writer's Body fills as the handlers write.
  static std::shared_ptr<ResponseWriter> InstallOn(cv::http::Context& ctx);

  // Every body byte written through Write, copied before it is passed on. Headers, the
  // status and file bodies are not copied.
  std::string Body;

  void Write(std::string_view bytes) override;

  void WriteHeader(int status) override { wrapped_.WriteHeader(status); }
  int Status() const override { return wrapped_.Status(); }
  void SetHeader(std::string_view name, std::string_view value) override { wrapped_.SetHeader(name, value); }
  void RemoveHeader(std::string_view name) override { wrapped_.RemoveHeader(name); }
  std::string HeaderValue(std::string_view name) const override { return wrapped_.HeaderValue(name); }
  void WriteFile(std::string path, bool deleteAfter) override { wrapped_.WriteFile(std::move(path), deleteAfter); }
  void WriteFilePart(std::string path, cv::http::ByteRange part) override {
    wrapped_.WriteFilePart(std::move(path), part);
  }
  size_t Size() const override { return wrapped_.Size(); }
  bool Written() const override { return wrapped_.Written(); }

 private:
  cv::http::Writer& wrapped_;
};

}  // namespace cv::responsewriter
