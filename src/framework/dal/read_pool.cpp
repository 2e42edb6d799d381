/*
 * Lends read-only SQLite connections, each with its own statement cache, to one reader at a time.
 * Take moves a free connection into a Lease, and the lease's end hands it back through Give. Both
 * wake waiters on one condition variable, which Close also uses to wait for the last lease.
 */
#include "framework/dal/read_pool.h"

#include <sqlite3.h>

#include <iostream>

#include "framework/dal/statement_cache.h"

namespace cv::dal {

// The statements of the pages read at once: the dashboard's, the charts', the statistics'.
constexpr size_t kKeptReaderStatements = 32;

struct ReadPool::Reader {
  sqlite3* db = nullptr;
  StatementCache statements{kKeptReaderStatements};
};

ReadPool::Lease::~Lease() {
  // A moved-from lease holds null and gives nothing back, so one Take is matched by one Give.
  if (reader_) pool_.Give(reader_);
}

sqlite3* ReadPool::Lease::db() const { return reader_->db; }

StatementCache& ReadPool::Lease::statements() const { return reader_->statements; }

ReadPool::ReadPool(size_t size) : size_(size) {}

ReadPool::~ReadPool() { Close(); }

void ReadPool::Open(const std::string& uri) {
  std::vector<std::unique_ptr<Reader>> opened;
  for (size_t i = 0; i < size_; ++i) {
    auto reader = std::make_unique<Reader>();
    int rc = sqlite3_open_v2(uri.c_str(), &reader->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(reader->db, "PRAGMA busy_timeout = 10000", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      std::cerr << "[SQL] " << (reader->db ? sqlite3_errmsg(reader->db) : sqlite3_errstr(rc)) << " | read pool\n";
      // A failed open can still leave a handle, which must be closed too; closing null does
      // nothing.
      sqlite3_close_v2(reader->db);
      continue;
    }
    opened.push_back(std::move(reader));
  }
  std::lock_guard lock(mu_);
  for (auto& reader : opened) {
    free_.push_back(reader.get());
    readers_.push_back(std::move(reader));
  }
  // With no reader opened this stays false, so Take returns null at once instead of waiting
  // forever.
  open_ = !readers_.empty();
}

void ReadPool::Close() {
  std::unique_lock lock(mu_);
  // Closed first, so that no new lease begins while the held ones end.
  open_ = false;
  changed_.notify_all();
  changed_.wait(lock, [this] { return leased_ == 0; });
  for (auto& reader : readers_) {
    // Statements go first: sqlite3_close_v2 keeps a connection alive while any of its statements
    // is unfinalized.
    reader->statements.Clear();
    sqlite3_close_v2(reader->db);
  }
  free_.clear();
  readers_.clear();
}

std::unique_ptr<ReadPool::Lease> ReadPool::Take() {
  std::unique_lock lock(mu_);
  changed_.wait(lock, [this] { return !open_ || !free_.empty(); });
  if (!open_) return nullptr;
  Reader* reader = free_.back();
  free_.pop_back();
  ++leased_;
  return std::unique_ptr<Lease>(new Lease(*this, reader));
}

void ReadPool::Give(Reader* reader) {
  std::lock_guard lock(mu_);
  --leased_;
  free_.push_back(reader);
  // Wakes all, since a waiting Take and a waiting Close share this condition.
  changed_.notify_all();
}

}  // namespace cv::dal
