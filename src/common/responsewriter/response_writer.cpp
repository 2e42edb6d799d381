/*
 * Appends each body chunk to Body, then hands it to the wrapped writer.
 */
#include "common/responsewriter/response_writer.h"

#include "framework/http/context.h"

namespace cv::responsewriter {

std::shared_ptr<ResponseWriter> ResponseWriter::InstallOn(cv::http::Context& ctx) {
  // The current writer is taken before SetWriter replaces it, so the new one forwards to it.
  auto copy = std::make_shared<ResponseWriter>(ctx.writer());
  ctx.SetWriter(copy);
  return copy;
}

void ResponseWriter::Write(std::string_view bytes) {
  Body.append(bytes);
  wrapped_.Write(bytes);
}

}  // namespace cv::responsewriter
