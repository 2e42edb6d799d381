#pragma once
// The prepared statements of one connection, kept by their SQL text: a statement run again
// skips the parse and the plan.
//
// Invariant: a kept statement belongs to the connection it was prepared on and is finalized
// (Clear) before that connection closes or is replaced; a statement serves one use at a time
// and comes back reset with its bindings cleared, so no read transaction stays open between
// uses. Used only under the connection's lock.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cv::dal {

class StatementCache;

namespace statement_cache_detail {
struct Entry {
  std::string sql;
  sqlite3_stmt* free = nullptr;  // null while in use
};
using Entries = std::list<Entry>;
}  // namespace statement_cache_detail

// One use of a statement; it goes back to its cache (or is finalized) when the use ends.
class PreparedStatement {
 public:
  PreparedStatement(PreparedStatement&& other) noexcept;
  PreparedStatement& operator=(PreparedStatement&&) = delete;
  ~PreparedStatement();
  // Null for a text holding no statement (only blanks or comments).
  sqlite3_stmt* get() const { return st_; }

 private:
  friend class StatementCache;
  using Entries = statement_cache_detail::Entries;
  PreparedStatement(StatementCache* owner, Entries::iterator entry, uint64_t generation, sqlite3_stmt* st)
      : owner_(owner), entry_(entry), generation_(generation), st_(st) {}
  StatementCache* owner_;  // null: not kept, finalized after the use
  Entries::iterator entry_;
  uint64_t generation_;
  sqlite3_stmt* st_;
};

class StatementCache {
  using Entries = statement_cache_detail::Entries;

 public:
  // Statements whose text is longer than this are not kept (long IN lists seldom recur).
  static constexpr size_t kLongestKeptSql = 4096;

  // Keeps at most `capacity` statements, the least recently used leaving first; 0 keeps none.
  explicit StatementCache(size_t capacity) : capacity_(capacity) {}
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;
  ~StatementCache() { Clear(); }

  // The statement of `sql` on `db`: the kept one when it is free, otherwise a newly prepared
  // one, which is kept unless the text is too long or its kept statement is busy in an outer
  // use of the same text (a nested Each). A text that does not prepare is an error with
  // SQLite's message.
  Result<PreparedStatement> Acquire(sqlite3* db, std::string_view sql);

  // Finalizes every kept statement; one in use is finalized when its use ends.
  void Clear();

  // Statements kept now (free or in use).
  size_t size() const { return entries_.size(); }

 private:
  friend class PreparedStatement;
  void Return(PreparedStatement& use);
  void Evict();

  size_t capacity_;
  Entries entries_;                                                // most recently used first
  std::unordered_map<std::string_view, Entries::iterator> index_;  // views into Entry::sql
  uint64_t generation_ = 0;                                        // moves at each Clear
};

}  // namespace cv::dal
