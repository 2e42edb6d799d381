#include "framework/http/message.h"

#include <algorithm>
#include <strings.h>

namespace cv::http {

static bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

static std::string Find(const std::vector<Header>& headers, std::string_view name) {
  for (auto& h : headers)
    if (SameName(h.name, name)) return h.value;
  return {};
}

std::string Request::HeaderValue(std::string_view name) const { return Find(headers, name); }
std::string Response::HeaderValue(std::string_view name) const { return Find(headers, name); }

void Response::SetHeader(std::string name, std::string value) {
  std::erase_if(headers, [&](const Header& h) { return SameName(h.name, name); });
  headers.push_back({std::move(name), std::move(value)});
}

}  // namespace cv::http
