#include "framework/dal/statement_cache.h"

#include <sqlite3.h>

#include <utility>

namespace cv::dal {

PreparedStatement::PreparedStatement(PreparedStatement&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)),
      entry_(other.entry_),
      generation_(other.generation_),
      st_(std::exchange(other.st_, nullptr)) {}

PreparedStatement::~PreparedStatement() {
  if (owner_) {
    owner_->Return(*this);
  } else {
    sqlite3_finalize(st_);
  }
}

Result<PreparedStatement> StatementCache::Acquire(sqlite3* db, std::string_view sql) {
  if (auto found = index_.find(sql); found != index_.end() && found->second->free) {
    auto entry = found->second;
    entries_.splice(entries_.begin(), entries_, entry);
    return PreparedStatement(this, entry, generation_, std::exchange(entry->free, nullptr));
  }
  // Busy in an outer use of the same text (a nested Each): that one keeps its place and
  // its rows; this use gets a statement of its own.
  bool keep = capacity_ > 0 && sql.size() <= kLongestKeptSql && !index_.contains(sql);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(db, sql.data(), int(sql.size()), keep ? SQLITE_PREPARE_PERSISTENT : 0, &st, nullptr) !=
      SQLITE_OK)
    return Status::Error(sqlite3_errmsg(db));
  if (!keep || !st) return PreparedStatement(nullptr, {}, 0, st);
  entries_.push_front(statement_cache_detail::Entry{std::string(sql), nullptr});
  index_.emplace(entries_.front().sql, entries_.begin());
  Evict();
  return PreparedStatement(this, entries_.begin(), generation_, st);
}

void StatementCache::Return(PreparedStatement& use) {
  sqlite3_reset(use.st_);
  sqlite3_clear_bindings(use.st_);
  if (use.generation_ == generation_) {
    use.entry_->free = use.st_;
  } else {
    sqlite3_finalize(use.st_);  // kept for a connection that has since been closed
  }
}

void StatementCache::Evict() {
  auto entry = entries_.end();
  while (entries_.size() > capacity_ && entry != entries_.begin()) {
    --entry;
    if (!entry->free) continue;  // in use: it stays until it is free again
    sqlite3_finalize(entry->free);
    index_.erase(entry->sql);
    entry = entries_.erase(entry);
  }
}

void StatementCache::Clear() {
  for (auto& entry : entries_) sqlite3_finalize(entry.free);
  entries_.clear();
  index_.clear();
  ++generation_;
}

}  // namespace cv::dal
