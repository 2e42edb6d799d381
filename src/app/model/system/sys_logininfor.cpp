/*
 * Maps a login event to its table, adding a column title and width to each entry.
 */
#include "app/model/system/sys_logininfor.h"

namespace cv::model::system {

const dal::Fields<SysLogininfor>& SysLogininfor::fields() {
  using R = SysLogininfor;
  // No time flag is set on login_time, so the code that records the event supplies it. status also
  // carries "0", the success code.
  static const dal::Fields<R> f{{"info_id", "infoId", &R::InfoId, dal::kKey, {}, "name=访问编号,width=14"},
                                {"user_name", "userName", &R::UserName, dal::kNone, {}, "name=操作用户,width=14"},
                                {"status", "status", &R::Status, dal::kNone, "0", "name=状态,width=12"},
                                {"msg", "msg", &R::Msg, dal::kNone, {}, "name=描述,width=15"},
                                {"login_time", "loginTime", &R::LoginTime, dal::kNone, {}, "name=访问时间,width=22"}};
  return f;
}

}  // namespace cv::model::system
