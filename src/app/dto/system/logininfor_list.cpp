/*
 * Maps the login-log filters from request keys and the log rows between table columns and JSON
 * keys. Filter descriptors leave the column name empty, while row descriptors name both sides.
 * Both tables are function-local statics, built on the first call and handed out by reference to
 * later callers.
 */
#include "app/dto/system/logininfor_list.h"

namespace cv::dto::system {

const dal::Fields<LogininforListRequest>& LogininforListRequest::fields() {
  using R = LogininforListRequest;
  static const dal::Fields<R> f = dto::WithSortedPageFields<R>({{"", "userName", &R::UserName},
                                                                {"", "status", &R::Status},
                                                                {"", "loginTimeBegin", &R::LoginTimeBegin},
                                                                {"", "loginTimeEnd", &R::LoginTimeEnd}});
  return f;
}

const dal::Fields<LogininforListResponse>& LogininforListResponse::fields() {
  using R = LogininforListResponse;
  static const dal::Fields<R> f{{"info_id", "infoId", &R::InfoId},
                                {"user_name", "userName", &R::UserName},
                                {"status", "status", &R::Status},
                                {"msg", "msg", &R::Msg},
                                {"login_time", "loginTime", &R::LoginTime}};
  return f;
}

}  // namespace cv::dto::system
