/*
 * Builds an operation-log row from its three inputs and the current time, and inserts it on the
 * caller's thread without looking at the outcome.
 */
#include "app/service/system/oper_log_writer.h"

#include "app/model/system/sys_oper_log.h"
#include "app/service/system/log_text_caps.h"
#include "common/utils/oper_log.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::system {

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  // The separator depends on the text so far, so "a", "b" gives "a, b" and an empty list gives "".
  for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

void WriteOperLog(const std::string& operatorName, std::string title, int64_t businessType) {
  model::system::SysOperLog row;
  row.Title = std::move(title);
  row.BusinessType = businessType;
  row.OperName = utils::GetOperLogInfo(operatorName);
  row.Status = "0";
  row.OperTime = datetime::Datetime::Now();
  CutToTextCaps(row);
  dal::AppDB().Run([&](dal::Conn& c) { return dal::Insert(c, row); });
}

}  // namespace cv::service::system
