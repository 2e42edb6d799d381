/*
 * Supplies the binding table for requests that carry paging and nothing else.
 */
#include "app/dto/page_request.h"

namespace cv::dto {

const dal::Fields<PageRequest>& PageRequest::fields() {
  static const dal::Fields<PageRequest> f = PageFields<PageRequest>();
  return f;
}

}  // namespace cv::dto
