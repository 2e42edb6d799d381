/*
 * Maps a logged change to its table, with a column title and width in each entry.
 */
#include "app/model/system/sys_oper_log.h"

namespace cv::model::system {

const dal::Fields<SysOperLog>& SysOperLog::fields() {
  using R = SysOperLog;
  // business_type is bound as a number, so its codes need translating wherever words are wanted.
  // oper_time has no automatic time flag.
  static const dal::Fields<R> f{
      {"oper_id", "operId", &R::OperId, dal::kKey, {}, "name=日志序号,width=14"},
      {"title", "title", &R::Title, dal::kNone, {}, "name=日志内容,width=30"},
      {"business_type", "businessType", &R::BusinessType, dal::kNone, {}, "name=操作类型,width=12"},
      {"oper_name", "operName", &R::OperName, dal::kNone, {}, "name=操作人员,width=15"},
      {"status", "status", &R::Status, dal::kNone, "0", "name=操作状态,width=12"},
      {"oper_time", "operTime", &R::OperTime, dal::kNone, {}, "name=操作时间,width=22"}};
  return f;
}

}  // namespace cv::model::system
