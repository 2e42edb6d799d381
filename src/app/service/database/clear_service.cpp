#include "app/service/database/clear_service.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/service/system/logininfor_writes.h"
#include "common/upload/build_upload_file_path.h"
#include "common/utils/safe_path.h"
#include "config/config.h"
#include "framework/dal/database.h"
#include "framework/dal/day_of.h"
#include "framework/trim_space.h"

namespace cv::service::database {

namespace fs = std::filesystem;
using dto::database::ClearByDateRequest;
using dto::database::ClearRequest;

DataClearService NewDataClearService() { return DataClearService(dal::AppDB()); }

namespace {

// One statement of a clear, run when its flag is set; `failure` prefixes the error.
template <class Request>
struct Step {
  bool Request::*flag;
  std::string sql;
  const char* failure;
};

// The lists, in the order they are cleared. Every tree keeps its root, which then has no
// children left.
const Step<ClearRequest> kListSteps[] = {
    {&ClearRequest::IsStatus, "DELETE FROM status_set", "清除合同状态数据失败: "},
    {&ClearRequest::IsForm, "DELETE FROM form_set", "清除合同形式数据失败: "},
    {&ClearRequest::IsPerformance, "DELETE FROM performance_set", "清除执行方式数据失败: "},
    {&ClearRequest::IsPayment, "DELETE FROM payment_set", "清除结算方式数据失败: "},
    {&ClearRequest::IsCurrencytype, "DELETE FROM currencytype_set", "清除货币类型数据失败: "},
    {&ClearRequest::IsLiableDepartment, "DELETE FROM liable_department_set WHERE id > 0", "清除责任部门数据失败: "},
    {&ClearRequest::IsLiableDepartment, "UPDATE liable_department_set SET haschild = 0 WHERE id = 0",
     "重置责任部门根节点失败: "},
    {&ClearRequest::IsLiableParty, "DELETE FROM liable_party_set", "清除责任人数据失败: "},
    {&ClearRequest::IsSalesperson, "DELETE FROM salesperson_set", "清除业务员数据失败: "},
    {&ClearRequest::IsProjectType, "DELETE FROM project_type_set WHERE id > 0", "清除项目分类数据失败: "},
    {&ClearRequest::IsProjectType, "UPDATE project_type_set SET haschild = 0 WHERE id = 0", "重置项目分类根节点失败: "},
    {&ClearRequest::IsCategory, "DELETE FROM contract_category_set WHERE id > 0", "清除合同分类数据失败: "},
    {&ClearRequest::IsCategory, "UPDATE contract_category_set SET haschild = 0 WHERE id = 0",
     "重置合同分类根节点失败: "},
    {&ClearRequest::IsPartner, "DELETE FROM partner_category_set WHERE id > 0", "清除往来单位分类数据失败: "},
    {&ClearRequest::IsPartner, "UPDATE partner_category_set SET haschild = 0 WHERE id = 0",
     "重置往来单位分类根节点失败: "},
    {&ClearRequest::IsPartnerManagement, "DELETE FROM partner_management", "清除往来单位数据失败: "},
};

// The five record tables, in order.
const Step<ClearRequest> kRecordSteps[] = {
    {&ClearRequest::IsPaymentInfo, "DELETE FROM payment_history", "清除合同收付款数据失败: "},
    {&ClearRequest::IsExecutionInfo, "DELETE FROM contract_execution", "清除合同执行情况数据失败: "},
    {&ClearRequest::IsAmendmentInfo, "DELETE FROM contract_amendment", "清除合同变更情况数据失败: "},
    {&ClearRequest::IsBreachInfo, "DELETE FROM contract_breach", "清除合同违约情况数据失败: "},
    {&ClearRequest::IsClaimInfo, "DELETE FROM contract_claim", "清除合同索赔情况数据失败: "},
};

// Users but user 1, then roles but role 1 with every link to them, then the two logs.
const Step<ClearRequest> kSystemSteps[] = {
    {&ClearRequest::IsUsers, "DELETE FROM sys_user_role WHERE user_id != 1", "清除用户角色关联失败: "},
    {&ClearRequest::IsUsers, "DELETE FROM sys_user WHERE user_id != 1", "清除用户数据失败: "},
    {&ClearRequest::IsRole, "DELETE FROM sys_role_menu WHERE role_id != 1", "清除角色菜单关联失败: "},
    {&ClearRequest::IsRole, "DELETE FROM sys_user_role WHERE role_id != 1", "清除用户角色关联失败: "},
    {&ClearRequest::IsRole, "DELETE FROM sys_role WHERE role_id != 1", "清除角色数据失败: "},
    {&ClearRequest::IsOperLog, "DELETE FROM sys_oper_log", "清除操作日志失败: "},
    {&ClearRequest::IsLoginLog, "DELETE FROM sys_logininfor", "清除登录日志失败: "},
};

// The records of a date range: the stored date's day, so both bounds include their own day
// whatever time and offset the date was stored with.
constexpr const char* kInRange = " BETWEEN ? AND ?";
const Step<ClearByDateRequest> kDatedSteps[] = {
    {&ClearByDateRequest::IsPaymentInfoByDate, "DELETE FROM payment_history WHERE " + dal::DayOf("sfrq") + kInRange,
     "按时间段清除合同收付款数据失败: "},
    {&ClearByDateRequest::IsExecutionInfoByDate,
     "DELETE FROM contract_execution WHERE " + dal::DayOf("zxrq") + kInRange, "按时间段清除合同执行情况数据失败: "},
    {&ClearByDateRequest::IsAmendmentInfoByDate,
     "DELETE FROM contract_amendment WHERE " + dal::DayOf("bgrq") + kInRange, "按时间段清除合同变更情况数据失败: "},
    {&ClearByDateRequest::IsBreachInfoByDate, "DELETE FROM contract_breach WHERE " + dal::DayOf("wyksrq") + kInRange,
     "按时间段清除合同违约情况数据失败: "},
    {&ClearByDateRequest::IsClaimInfoByDate, "DELETE FROM contract_claim WHERE " + dal::DayOf("sprq") + kInRange,
     "按时间段清除合同索赔情况数据失败: "},
};

// The contracts of a date range, as a subquery: no list of ids is ever bound.
const std::string kDatedContracts = "SELECT id FROM contract WHERE " + dal::DayOf("htqdrq") + kInRange;

Status exec(dal::Conn& c, const std::string& sql, const char* failure, const std::vector<dal::Value>& args = {}) {
  auto r = c.Exec(sql, args);
  return r ? Status::Ok() : Status::Error(failure + r.error());
}

template <class Request, size_t N>
Status runSteps(dal::Conn& c, const Step<Request> (&steps)[N], const Request& request,
                const std::vector<dal::Value>& args = {}) {
  for (const auto& step : steps)
    if (request.*step.flag)
      if (auto s = exec(c, step.sql, step.failure, args); !s) return s;
  return Status::Ok();
}

// Adds the first column of every row the query gives to `out`.
Status collect(dal::Conn& c, const std::string& sql, const std::vector<dal::Value>& args,
               std::vector<std::string>& out) {
  return c.Each(sql, args, [&](const dal::Row& row) {
    if (!row.values.empty()) out.push_back(dal::ToText(row.values[0]));
    return Status::Ok();
  });
}

void deleteFiles(const std::vector<std::string>& paths) {
  for (const auto& p : paths) deleteFile(p);
}

}  // namespace

void deleteFile(const std::string& storedPath) {
  std::string path(TrimSpace(storedPath, " \t\r\n"));
  if (path.empty()) return;
  auto file = upload::BuildUploadFilePath(path);
  if (!file) return;
  std::error_code ec;
  fs::path upload = fs::weakly_canonical(fs::absolute(config::AppConfig().Cvsoft.UpFilesPath, ec), ec);
  if (ec || *file == upload || !utils::IsInside(upload, *file)) return;
  if (fs::is_regular_file(*file, ec)) fs::remove(*file, ec);
}

Status DataClearService::ClearData(const ClearRequest& request) const {
  // A login made before the clear is written after its reply; it goes with the rest.
  if (request.IsLoginLog) system::DrainLoginLogWrites();
  std::vector<std::string> files;
  Status s = DB.Transaction([&](dal::Conn& c) -> Status {
    if (auto s = runSteps(c, kListSteps, request); !s) return s;
    if (request.IsContract) {
      ClearRequest everyRecord;
      for (const auto& step : kRecordSteps) everyRecord.*step.flag = true;
      // A failed read leaves those files in place; the rows still go.
      collect(c, "SELECT file_path FROM contract_attachments", {}, files);
      if (auto s = exec(c, "DELETE FROM contract_attachments", "清除合同附件数据失败: "); !s) return s;
      if (auto s = runSteps(c, kRecordSteps, everyRecord); !s) return s;
      if (auto s = exec(c, "DELETE FROM contract", "清除合同资料数据失败: "); !s) return s;
    } else if (auto s = runSteps(c, kRecordSteps, request); !s) {
      return s;
    }
    if (request.IsUsers) collect(c, "SELECT avatar FROM sys_user WHERE user_id != 1", {}, files);
    return runSteps(c, kSystemSteps, request);
  });
  // Files go only with the rows that named them: an undone clear keeps both.
  if (s) deleteFiles(files);
  return s;
}

Status DataClearService::ClearDataByDate(const ClearByDateRequest& request) const {
  if (request.StartDate.empty() || request.EndDate.empty()) return Status::Error("请选择完整的时间范围");
  const std::vector<dal::Value> range = {request.StartDate, request.EndDate};
  std::vector<std::string> files;
  Status s = DB.Transaction([&](dal::Conn& c) -> Status {
    if (auto s = runSteps(c, kDatedSteps, request, range); !s) return s;
    if (!request.IsContractByDate) return Status::Ok();
    const std::string ofContracts = " WHERE contract_id IN (" + kDatedContracts + ")";
    if (auto read = collect(c, "SELECT file_path FROM contract_attachments" + ofContracts, range, files); !read)
      return Status::Error("查询合同数据失败: " + read.message());
    if (auto r = c.Exec("DELETE FROM contract_attachments" + ofContracts, range); !r)
      return Status::Error("清除合同附件数据失败: " + r.error());
    if (auto r = c.Exec("DELETE FROM contract WHERE " + dal::DayOf("htqdrq") + kInRange, range); !r)
      return Status::Error("按时间段清除合同资料数据失败: " + r.error());
    return Status::Ok();
  });
  if (s) deleteFiles(files);
  return s;
}

}  // namespace cv::service::database
