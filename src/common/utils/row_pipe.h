#pragma once
// Rows made on one thread and written on another: an export reads and formats its next
// rows while the workbook writer is busy with the previous ones.
//
// Invariant: at most kBatches batches of kBatchRows rows exist at once, so the memory is
// the same for any number of rows; batches are reused, and with them the text buffers of
// their cells.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/dal/value.h"
#include "framework/result.h"

namespace cv::utils {

class RowPipe {
 public:
  using Row = std::vector<dal::Value>;

  // The next row for the maker to fill, holding an earlier row's cells (of `width` cells);
  // null once the writer has stopped, and the maker should then end.
  Row* Next();

 private:
  friend Status PipeRows(size_t width, const std::function<Status(RowPipe&)>& make,
                         const std::function<Status(const Row&)>& write);

  struct Batch {
    std::vector<Row> rows;
    size_t count = 0;
  };
  static constexpr size_t kBatchRows = 256;
  static constexpr size_t kBatches = 4;

  explicit RowPipe(size_t width) : width_(width) {}
  void Send();            // hands the batch being filled to the writer
  void Finish();          // the maker is done
  Batch* Take();          // the writer's next full batch; null when there are no more
  void Return(Batch* b);  // the writer is done with a batch
  void Stop();            // the writer stops: the maker's next Next() is null

  size_t width_;
  std::mutex mu_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Batch>> all_;
  std::vector<Batch*> free_;
  std::deque<Batch*> full_;
  Batch* filling_ = nullptr;
  bool finished_ = false;
  bool stopped_ = false;
};

// Runs `make` on a thread of its own, which fills the rows that pipe.Next() hands it, while
// this thread gives each row, in order, to `write`. The first failure of `write` stops both
// and is returned; else `make`'s own result.
Status PipeRows(size_t width, const std::function<Status(RowPipe&)>& make,
                const std::function<Status(const RowPipe::Row&)>& write);

}  // namespace cv::utils
