#pragma once
#include <string>

#include "app/dto/page_request.h"
#include "framework/dal/record.h"

namespace cv::dto {

// Paging with a sort choice and a selection, as the sortable lists and their exports take them.
struct SortedPageRequest : PageRequest {
  std::string OrderByColumn;  // a key in camel case; only a column of the listed rows is used
  std::string IsAsc;          // "asc..." sorts upwards, anything else downwards
  std::string Selections;     // "" the page, "all" every match, or ids joined by ","
};

// The paging, sort and selection fields for a record R that derives from SortedPageRequest.
template <class R>
dal::Fields<R> SortedPageFields() {
  auto f = PageFields<R>();
  f.push_back({"", "orderByColumn", &R::OrderByColumn});
  f.push_back({"", "isAsc", &R::IsAsc});
  f.push_back({"", "selections", &R::Selections});
  return f;
}

// R's own fields behind SortedPageFields<R>().
template <class R>
dal::Fields<R> WithSortedPageFields(const dal::Fields<R>& own) {
  auto f = SortedPageFields<R>();
  f.insert(f.end(), own.begin(), own.end());
  return f;
}

}  // namespace cv::dto
