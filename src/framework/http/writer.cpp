/*
 * Stores each call straight in the borrowed Response, which must outlive the writer; nothing is
 * sent here, so status and headers can change after body bytes.
 */
#include "framework/http/writer.h"

#include "framework/http/message.h"

namespace cv::http {

void MessageWriter::WriteHeader(int status) { response_.status = status; }
int MessageWriter::Status() const { return response_.status; }

void MessageWriter::SetHeader(std::string_view name, std::string_view value) {
  response_.SetHeader(std::string(name), std::string(value));
}
void MessageWriter::RemoveHeader(std::string_view name) { response_.RemoveHeader(name); }
std::string MessageWriter::HeaderValue(std::string_view name) const { return response_.HeaderValue(name); }

void MessageWriter::Write(std::string_view bytes) { response_.body.append(bytes); }

void MessageWriter::WriteFile(std::string path, bool deleteAfter) {
  response_.bodyFile = std::move(path);
  response_.deleteFileAfter = deleteAfter;
  // A range left by an earlier WriteFilePart would otherwise cut this file short.
  response_.bodyFileRange.reset();
}

void MessageWriter::WriteFilePart(std::string path, ByteRange part) {
  // Goes before the range is set, because WriteFile clears it.
  WriteFile(std::move(path), false);
  response_.bodyFileRange = part;
}

size_t MessageWriter::Size() const { return response_.body.size(); }
// Status, headers or an empty Write alone leave this false.
bool MessageWriter::Written() const { return !response_.body.empty() || !response_.bodyFile.empty(); }

}  // namespace cv::http
