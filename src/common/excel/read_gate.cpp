/*
 * Counts free slots under a mutex: Enter takes one or times out, and destroying the Pass gives it
 * back and wakes one waiter.
 */
#include "common/excel/read_gate.h"

#include "common/excel/reader_messages.h"

namespace cv::excel {

ReadGate::Pass::~Pass() {
  // A moved-from pass has no gate, so each slot is returned once.
  if (!gate_) return;
  {
    std::lock_guard lock(gate_->mutex_);
    ++gate_->free_;
  }
  gate_->freed_.notify_one();
}

Result<ReadGate::Pass> ReadGate::Enter(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (!freed_.wait_for(lock, wait, [&] { return free_ > 0; })) {
    return Status::Error(TooManyReadsMessage(slots_));
  }
  --free_;
  return Pass(this);
}

ReadGate& ReadGate::Workbooks() {
  static ReadGate gate(kWorkbookSlots);
  return gate;
}

}  // namespace cv::excel
