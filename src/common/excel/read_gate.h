#pragma once
// How many workbooks may be open at once. Each open workbook may hold up to its caps
// (ReadLimits: file, structure and texts), so the number of them bounds what the reads
// hold together; one more waits for a slot and is refused when none frees in time.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "framework/result.h"

namespace cv::excel {

class ReadGate {
 public:
  explicit ReadGate(int slots) : slots_(slots), free_(slots) {}

  // A slot, held until the pass is destroyed.
  class Pass {
   public:
    Pass(Pass&& other) noexcept : gate_(other.gate_) { other.gate_ = nullptr; }
    Pass& operator=(Pass&&) = delete;
    ~Pass();

   private:
    friend class ReadGate;
    explicit Pass(ReadGate* gate) : gate_(gate) {}
    ReadGate* gate_;
  };

  // A slot, waiting up to `wait` for one; then the refusal TooManyReadsMessage.
  Result<Pass> Enter(std::chrono::milliseconds wait);

  // The process's gate of every workbook read: two at once, a third waits up to 30 s.
  static ReadGate& Workbooks();
  static constexpr int kWorkbookSlots = 2;
  static constexpr std::chrono::seconds kWorkbookWait{30};

 private:
  int slots_;
  int free_;
  std::mutex mutex_;
  std::condition_variable freed_;
};

}  // namespace cv::excel
