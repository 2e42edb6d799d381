#include "app/model/system/sys_logininfor.h"

namespace cv::model::system {

const dal::Fields<SysLogininfor>& SysLogininfor::fields() {
  using R = SysLogininfor;
  static const dal::Fields<R> f{
      {"info_id", "infoId", &R::InfoId, dal::kKey},
      {"user_name", "userName", &R::UserName},
      {"status", "status", &R::Status, dal::kNone, "0"},
      {"msg", "msg", &R::Msg},
      {"login_time", "loginTime", &R::LoginTime}};
  return f;
}

}  // namespace cv::model::system
