#pragma once
// multipart/form-data bodies: the form fields and the uploaded files of an upload form.
#include <string>
#include <string_view>
#include <vector>

#include "framework/http/url.h"
#include "framework/result.h"

namespace cv::http {

// One file part, its bytes viewing the body it was parsed from.
struct FilePart {
  std::string fieldName;    // the form field's name ("file")
  std::string fileName;     // the client's file name without any folder part
  std::string contentType;  // the part's Content-Type; empty when the client sent none
  std::string_view content;
};

struct MultipartForm {
  Values fields;  // parts without a file name
  std::vector<FilePart> files;
};

// Parses `body` with the boundary of its Content-Type. Parts without a name are skipped;
// a part with an empty file name counts as a field. Any break of the format (no
// delimiter, a part cut short, a missing closing delimiter) is an error. The result's
// views stay valid as long as `body`.
Result<MultipartForm> ParseMultipart(std::string_view body, std::string_view boundary);

}  // namespace cv::http
