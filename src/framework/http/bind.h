#pragma once
// Binding a request into a record by the record's field descriptors.
#include <nlohmann/json.hpp>

#include "framework/dal/record.h"
#include "framework/http/context.h"

namespace cv::http {

// The JSON body into r; an empty or unreadable body, or a value of the wrong kind, is an
// error with the reader's message.
template <class R>
Status BindJSON(const Context& ctx, R& r) {
  auto body = ctx.JSONBody();
  if (!body) return body.status();
  return dal::FromJson(*body, r);
}

// The query string into r.
template <class R>
Status BindQuery(const Context& ctx, R& r) {
  return dal::FromForm(ctx.QueryValues(), r);
}

// By the request's content type: a JSON body for JSON requests; otherwise the query, then
// the form fields of a urlencoded or multipart body over it.
template <class R>
Status Bind(const Context& ctx, R& r) {
  if (ctx.ContentType() == "application/json") return BindJSON(ctx, r);
  if (auto s = BindQuery(ctx, r); !s) return s;
  auto form = ctx.PostFormValues();
  if (!form) return form.status();
  return dal::FromForm(**form, r);
}

}  // namespace cv::http
