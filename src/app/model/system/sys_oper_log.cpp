#include "app/model/system/sys_oper_log.h"

namespace cv::model::system {

const dal::Fields<SysOperLog>& SysOperLog::fields() {
  using R = SysOperLog;
  static const dal::Fields<R> f{
      {"oper_id", "operId", &R::OperId, dal::kKey},
      {"title", "title", &R::Title},
      {"business_type", "businessType", &R::BusinessType},
      {"oper_name", "operName", &R::OperName},
      {"status", "status", &R::Status, dal::kNone, "0"},
      {"oper_time", "operTime", &R::OperTime}};
  return f;
}

}  // namespace cv::model::system
