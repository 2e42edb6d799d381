#include "app/service/system/logininfor_writes.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "app/model/system/sys_logininfor.h"
#include "app/service/system/log_text_caps.h"
#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::system {

namespace {

// How many inserts have been started and not finished; guarded by `mu`.
std::mutex mu;
std::condition_variable allDone;
int pending = 0;

void Finished() {
  std::lock_guard lock(mu);
  if (--pending == 0) allDone.notify_all();
}

}  // namespace

void CreateSysLogininfor(std::string userName, std::string status, std::string msg, datetime::Datetime loginTime) {
  model::system::SysLogininfor row;
  row.UserName = std::move(userName);
  row.Status = std::move(status);
  row.Msg = std::move(msg);
  row.LoginTime = loginTime;
  CutToTextCaps(row);
  {
    std::lock_guard lock(mu);
    ++pending;
  }
  try {
    std::thread([row = std::move(row)]() mutable {
      dal::AppDB().Run([&](dal::Conn& c) { return dal::Insert(c, row); });
      Finished();
    }).detach();
  } catch (const std::system_error&) {
    Finished();  // no thread to be had: the row is dropped like a failed insert
  }
}

void DrainLoginLogWrites() {
  std::unique_lock lock(mu);
  allDone.wait(lock, [] { return pending == 0; });
}

}  // namespace cv::service::system
