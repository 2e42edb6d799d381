/*
 * Header names match without regard to case; lookup returns the first match, while setting drops
 * all matches and appends one at the end.
 */
#include "framework/http/message.h"

#include <algorithm>

#include "framework/http/text.h"

namespace cv::http {

static std::string Find(const std::vector<Header>& headers, std::string_view name) {
  for (auto& h : headers)
    if (EqualsIgnoreCase(h.name, name)) return h.value;
  return {};
}

std::string Request::HeaderValue(std::string_view name) const { return Find(headers, name); }
std::string Response::HeaderValue(std::string_view name) const { return Find(headers, name); }

void Response::SetHeader(std::string name, std::string value) {
  // Must run before the move below, which may leave `name` empty.
  RemoveHeader(name);
  headers.push_back({std::move(name), std::move(value)});
}

void Response::RemoveHeader(std::string_view name) {
  std::erase_if(headers, [&](const Header& h) { return EqualsIgnoreCase(h.name, name); });
}

}  // namespace cv::http
