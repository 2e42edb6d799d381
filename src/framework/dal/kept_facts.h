#pragma once
// Facts read from the database and kept while its data stamp holds: the copy of a list's
// filtered columns, the dashboard's register sums, list and report pages, the users' stored
// status. One rule for all of them.
//
// Invariant: a kept fact is handed out only for the stamp it was read under, and that stamp
// is read before its rows are. A stamp moves before any write of the one connection runs
// (each is counted first) and at every commit of another (the side connection's data
// version), and a restore or reopen gives it a new opening id, so no write, clear or
// restore done before a stamp is read is ever missed. A stamp needs no lock of the
// connection: a kept fact is found while a long statement runs. A read of the pool
// (Database::ReadAside) begins its snapshot after its stamp is read, so it too reads data at
// least as new as its stamp. A zero stamp (no connection, or a transaction whose writes may
// yet be undone) keeps and finds nothing.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dal/database.h"

namespace cv::dal {

template <class Key, class Fact>
class KeptFacts {
 public:
  // At most `capacity` facts are kept; one more lets all of them go first.
  explicit KeptFacts(size_t capacity) : capacity_(capacity) {}

  // The fact kept for `key` when it was read under `stamp`; else null.
  std::shared_ptr<Fact> Find(const DataStamp& stamp, const Key& key) const {
    std::lock_guard lock(mu_);
    if (stamp.openId == 0 || !(stamp == stamp_)) return nullptr;
    auto found = facts_.find(key);
    return found == facts_.end() ? nullptr : found->second;
  }

  // Keeps `fact`, read under `stamp`, for `key`; facts read under any other stamp are let go.
  void Keep(const DataStamp& stamp, const Key& key, std::shared_ptr<Fact> fact) {
    if (stamp.openId == 0) return;
    std::lock_guard lock(mu_);
    if (!(stamp == stamp_) || facts_.size() >= capacity_) facts_.clear();
    stamp_ = stamp;
    facts_[key] = std::move(fact);
  }

  // The fact of `key` under the connection's stamp: the kept one, else load(c) kept. The
  // caller holds the connection (inside Database::Run); a failed load keeps nothing.
  template <class Load>
  Result<std::shared_ptr<Fact>> Get(Conn& c, const Key& key, Load&& load) {
    return LoadAndKeep(c.Stamp(), key, c, load);
  }

  // The same without holding the connection: a kept fact is found without waiting for it,
  // and only a load takes its lock.
  template <class Load>
  Result<std::shared_ptr<Fact>> Get(Database& db, const Key& key, Load&& load) {
    DataStamp stamp = db.Stamp();
    if (auto kept = Find(stamp, key)) return kept;
    return db.Run([&](Conn& c) { return LoadAndKeep(stamp, key, c, load); });
  }

 private:
  template <class Load>
  Result<std::shared_ptr<Fact>> LoadAndKeep(const DataStamp& stamp, const Key& key, Conn& c, Load& load) {
    if (auto kept = Find(stamp, key)) return kept;
    Result<Fact> read = load(c);
    if (!read) return read.status();
    auto fact = std::make_shared<Fact>(std::move(*read));
    Keep(stamp, key, fact);
    return fact;
  }

  size_t capacity_;
  mutable std::mutex mu_;
  DataStamp stamp_;
  std::map<Key, std::shared_ptr<Fact>, std::less<>> facts_;
};

// Appends a statement and its bound values to a key, so that two keys are equal only when
// they read the same rows.
void AppendStatementKey(std::string& key, std::string_view sql, const std::vector<Value>& args);

}  // namespace cv::dal
