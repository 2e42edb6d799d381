#pragma once
// A few threads that run jobs off the GTK main thread: the engine's requests from the web
// view, and the bound methods that copy files or wait for a dialog.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cv::shell {

class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues `job`; false (and the job is dropped) once Stop has begun.
  bool Post(std::function<void()> job);

  // Runs every job queued so far to its end, then joins the threads. Idempotent.
  void Stop();

 private:
  void run();

  std::mutex mu_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace cv::shell
