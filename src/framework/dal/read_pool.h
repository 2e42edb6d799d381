#pragma once
// A few read-only connections on the database file, so that the long reads of pages asked at
// once run side by side instead of one after another on the one connection.
//
// Invariant: a connection serves one lease at a time, and Close waits for every lease to end
// before it closes them, so no read runs on a closed connection or outlives its file. The
// connections are opened read-only: nothing written can go through them.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace cv::dal {

class StatementCache;

class ReadPool {
  struct Reader;

 public:
  // One connection taken from the pool; it goes back when the lease ends.
  class Lease {
   public:
    Lease(Lease&& other) noexcept : pool_(other.pool_), reader_(other.reader_) { other.reader_ = nullptr; }
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    sqlite3* db() const;
    StatementCache& statements() const;

   private:
    friend class ReadPool;
    Lease(ReadPool& pool, Reader* reader) : pool_(pool), reader_(reader) {}
    ReadPool& pool_;
    Reader* reader_;
  };

  explicit ReadPool(size_t size);
  ReadPool(const ReadPool&) = delete;
  ReadPool& operator=(const ReadPool&) = delete;
  ~ReadPool();

  // Opens the connections on the file of `uri`, read-only; one that fails to open is left out
  // (with none, every read goes to the one connection).
  void Open(const std::string& uri);
  // Waits until no lease is held, then closes every connection; Take gives none until Open.
  void Close();
  // A free connection, waiting while all are leased; none while the pool is closed or empty.
  std::unique_ptr<Lease> Take();

  // The writes counted by statements of a lease: none can write, so it stays 0.
  std::atomic<int64_t> noWrites = 0;

 private:
  void Give(Reader* reader);

  const size_t size_;
  std::mutex mu_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<Reader>> readers_;
  std::vector<Reader*> free_;
  size_t leased_ = 0;
  bool open_ = false;  // false while closed or closing: Take gives none
};

}  // namespace cv::dal
