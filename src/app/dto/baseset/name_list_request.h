#pragma once
#include <string>

#include "app/dto/page_request.h"
#include "framework/dal/record.h"

namespace cv::dto::baseset {

// Filters of a name or people list and of its export (query or form). The name filter's
// key is the list's own ("status", "liableParty"), so it is bound by the endpoint.
struct NameListRequest : dto::PageRequest {
  std::string Name;
  std::string Pyjm;        // "pyjm": people lists only
  std::string Selections;  // "", "all" or ids joined by ","

  static const dal::Fields<NameListRequest>& fields();
};

}  // namespace cv::dto::baseset
