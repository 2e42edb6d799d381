/*
 * Builds, on the first call, the table that binds a name-list request: the paging entries first,
 * then its own two keys, with Name left out.
 */
#include "app/dto/baseset/name_list_request.h"

namespace cv::dto::baseset {

const dal::Fields<NameListRequest>& NameListRequest::fields() {
  using R = NameListRequest;
  static const dal::Fields<R> f = [] {
    auto fields = dto::PageFields<R>();
    fields.push_back({"", "pyjm", &R::Pyjm});
    fields.push_back({"", "selections", &R::Selections});
    return fields;
  }();
  return f;
}

}  // namespace cv::dto::baseset
