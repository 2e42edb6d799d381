#pragma once
// The list endpoint every paged list shares: bind the filters, read the page, answer
// "rows" and "total".
#include "app/controller/replies.h"
#include "app/service/list_query.h"
#include "framework/dal/record.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller {

// Binds Req from the query or form (a failure: code 500 with the binding error), reads the
// list with `find(request)` and answers its rows (Row's JSON) and total; a failed read
// answers code 500 with its error.
template <class Req, class Find>
void AnswerList(http::Context& ctx, Find&& find) {
  Req request;
  if (auto s = http::Bind(ctx, request); !s) return Fail(ctx, s.message());
  auto page = find(request);
  if (!page) return Fail(ctx, page.error());
  response::NewSuccess().SetPageText(dal::ToJsonText(page->Rows), page->Total).Json(ctx);
}

}  // namespace cv::controller
