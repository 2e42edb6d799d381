#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "app/service/database/backup_service.h"
#include "framework/dal/database.h"

namespace cv::service::database {

using datetime::Datetime;
using model::system::BaseSet;

namespace {

// One run of the schedule task; the loop ends when `stop` is set.
struct Task {
  std::mutex mu;
  std::condition_variable wake;
  bool stop = false;
  std::thread thread;
};

void stopTask(std::unique_ptr<Task>& task) {
  if (!task) return;
  {
    std::lock_guard lock(task->mu);
    task->stop = true;
  }
  task->wake.notify_all();
  task->thread.join();  // a backup that is running finishes first
  task.reset();
}

// The running task, which also ends with the process when nobody stopped it.
struct Running {
  std::unique_ptr<Task> task;
  ~Running() { stopTask(task); }
};

// Guards `running`: Init and Stop come from start-up, request threads and shutdown.
std::mutex autoBackupMu;
Running running;

int64_t secondsOf(const Datetime& t) {
  return int64_t(t.DatePart().DaysSinceEpoch()) * 86400 + t.Hour() * 3600 + t.Minute() * 60 + t.Second();
}

// "1" Sunday ... "7" Saturday; 1970-01-01 was a Thursday.
std::string weekdayText(const Datetime& t) {
  long days = t.DatePart().DaysSinceEpoch();
  return std::to_string(((days % 7 + 7) % 7 + 4) % 7 + 1);
}

// The wait until the next minute of the wall clock begins, measured on the steady clock so
// that a long check or a clock change never makes the loop pass over a minute.
std::chrono::steady_clock::time_point nextMinute() {
  auto now = std::chrono::system_clock::now();
  auto next = std::chrono::ceil<std::chrono::minutes>(now + std::chrono::milliseconds(1));
  return std::chrono::steady_clock::now() + (next - now) + std::chrono::milliseconds(200);
}

void autoBackupLoop(Task* task) {
  std::unique_lock lock(task->mu);
  for (;;) {
    if (task->wake.wait_until(lock, nextMinute(), [&] { return task->stop; })) return;
    lock.unlock();
    try {
      NewDatabaseBackupService().checkAndBackup(Datetime::Now());
    } catch (const std::exception& e) {
      std::cout << "自动备份任务执行异常：" << e.what() << std::endl;
    } catch (...) {
      std::cout << "自动备份任务执行异常：unknown error" << std::endl;
    }
    lock.lock();
  }
}

void logLine(const std::string& text) {
  Datetime now = Datetime::Now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d", now.DatePart().Year(), now.DatePart().Month(),
                now.DatePart().Day(), now.Hour(), now.Minute(), now.Second());
  std::cerr << stamp << " " << text << std::endl;
}

}  // namespace

bool shouldBackup(const BaseSet& s, const Datetime& now) {
  char hhmm[8];
  std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", now.Hour(), now.Minute());
  if (s.IsAutoBackEveryDay && s.TimeOfEveryDayBackup == hhmm) return true;
  return s.IsAutoBackEveryWeek && s.WeekOfEveryWeekBackup == weekdayText(now) && s.TimeOfEveryWeekBackup == hhmm;
}

void DatabaseBackupService::checkAndBackup(const Datetime& now) const {
  if (dal::IsMaintenance() || !DB.IsOpen()) return;
  auto settings = GetBaseSetParameters();
  if (!settings || !shouldBackup(*settings, now)) return;
  // A backup less than a minute ago (a second check of the minute, or one made by hand)
  // stands for this one; a last backup in the future blocks it too.
  if (!settings->LastBackDate.IsZero() && secondsOf(now) - secondsOf(settings->LastBackDate) < 60) return;
  auto made = CreateBackup();
  if (made) {
    logLine("[自动备份] 已完成，备份文件：" + *made);
  } else {
    logLine("[自动备份] 执行失败：" + made.error());
  }
}

void DatabaseBackupService::InitAutoBackup() const {
  std::lock_guard lock(autoBackupMu);
  stopTask(running.task);
  running.task = std::make_unique<Task>();
  running.task->thread = std::thread(autoBackupLoop, running.task.get());
}

void DatabaseBackupService::StopAutoBackup() const {
  std::lock_guard lock(autoBackupMu);
  stopTask(running.task);
}

}  // namespace cv::service::database
