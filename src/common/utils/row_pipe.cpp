/*
 * Moves rows between two threads in reusable batches: the maker fills one from free_, Send queues
 * it in full_, and the writer takes, writes and returns it. One mutex guards both lists and the
 * two end flags, and one condition variable announces their changes. The batch in filling_ belongs
 * to the maker until it is sent, so its rows are filled without the lock.
 */
#include "common/utils/row_pipe.h"

#include <malloc.h>

#include <exception>
#include <thread>

namespace cv::utils {

RowPipe::Row* RowPipe::Next() {
  // A full batch is sent when the next row is asked for, because the maker is still filling the
  // last row until then.
  if (filling_ && filling_->count == kBatchRows) Send();
  if (!filling_) {
    std::unique_lock lock(mu_);
    if (free_.empty() && all_.size() < kBatches) {
      all_.push_back(std::make_unique<Batch>());
      all_.back()->rows.assign(kBatchRows, Row(width_));
      free_.push_back(all_.back().get());
    }
    changed_.wait(lock, [&] { return stopped_ || !free_.empty(); });
    if (stopped_) return nullptr;
    filling_ = free_.back();
    free_.pop_back();
    filling_->count = 0;
  }
  // The row counts once handed out, so one left unfilled is still passed on with its old cells.
  return &filling_->rows[filling_->count++];
}

void RowPipe::Send() {
  std::lock_guard lock(mu_);
  full_.push_back(filling_);
  filling_ = nullptr;
  changed_.notify_all();
}

void RowPipe::Finish() {
  if (filling_ && filling_->count > 0) Send();
  std::lock_guard lock(mu_);
  finished_ = true;
  changed_.notify_all();
}

RowPipe::Batch* RowPipe::Take() {
  std::unique_lock lock(mu_);
  changed_.wait(lock, [&] { return finished_ || !full_.empty(); });
  // Batches still queued after Finish are handed out before null ends the writer's loop.
  if (full_.empty()) return nullptr;
  Batch* b = full_.front();
  full_.pop_front();
  return b;
}

void RowPipe::Return(Batch* b) {
  std::lock_guard lock(mu_);
  free_.push_back(b);
  changed_.notify_all();
}

void RowPipe::Stop() {
  std::lock_guard lock(mu_);
  stopped_ = true;
  changed_.notify_all();
}

Status PipeRows(size_t width, const std::function<Status(RowPipe&)>& make,
                const std::function<Status(const RowPipe::Row&)>& write) {
  RowPipe pipe(width);
  Status made;
  std::thread maker([&] {
    try {
      made = make(pipe);
    } catch (const std::exception& e) {
      made = Status::Error(e.what());
    }
    // Needed after a failed make too, or the writer would wait in Take for ever.
    pipe.Finish();
  });
  Status written;
  try {
    while (written.ok()) {
      RowPipe::Batch* b = pipe.Take();
      if (!b) break;
      for (size_t i = 0; i < b->count && written.ok(); ++i) written = write(b->rows[i]);
      pipe.Return(b);
    }
  } catch (...) {
    pipe.Stop();
    maker.join();
    throw;
  }
  // After a failed write the maker may be waiting for a free batch; without Stop, join would not
  // return.
  pipe.Stop();
  maker.join();
  // The maker's heap keeps what it freed; without this every export on a new thread would
  // leave its pages behind.
  malloc_trim(0);
  return written.ok() ? made : written;
}

}  // namespace cv::utils
