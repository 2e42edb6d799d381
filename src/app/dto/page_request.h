#pragma once
#include <cstdint>

#include "framework/dal/record.h"

namespace cv::dto {

// The paging fields of every list request, bound from the query or form. A list request
// derives from it and starts its own fields with PageFields<ItsType>().
struct PageRequest {
  int64_t PageNum = 0;
  int64_t PageSize = 0;

  static const dal::Fields<PageRequest>& fields();
};

template <class R>
dal::Fields<R> PageFields() {
  return {{"", "pageNum", &R::PageNum}, {"", "pageSize", &R::PageSize}};
}

}  // namespace cv::dto
