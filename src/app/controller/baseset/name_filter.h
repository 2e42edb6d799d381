#pragma once
// The name filter of a reference list, sent under the list's own key ("status",
// "categoryName"): from the form body when it has the key, else from the query.
#include <string>
#include <string_view>

#include "framework/http/context.h"

namespace cv::controller::baseset {

// The filter's text; a malformed form body is an error with the reader's message.
inline Result<std::string> NameFilter(const http::Context& ctx, std::string_view key) {
  auto form = ctx.PostFormValues();
  if (!form) return form.status();
  return ctx.GetPostForm(key).value_or(ctx.Query(key));
}

}  // namespace cv::controller::baseset
