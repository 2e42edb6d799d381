#pragma once
// A statement that another thread keeps running on a database, for tests of what must not
// wait for it.
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "framework/dal/database.h"

namespace cv::testing {

// Runs `sql` on `db` on a thread of its own and holds it at its first row (so the query
// must return one) until the object goes.
class RunningStatement {
 public:
  RunningStatement(dal::Database& db, std::string sql);
  ~RunningStatement();
  RunningStatement(const RunningStatement&) = delete;
  RunningStatement& operator=(const RunningStatement&) = delete;

 private:
  std::promise<void> started_, release_;
  std::thread running_;
};

// Whether `call` comes back within a few seconds: a call that waits for the running
// statement does not.
template <class T>
bool AnswersMeanwhile(std::future<T>& call) {
  return call.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

}  // namespace cv::testing
