#pragma once
// The listener's table of open connections. A connection that waits for a request head
// (just accepted, or kept alive between requests) costs the server nothing but its place,
// so when the table is full the one that has waited longest gives its place up: a flood of
// idle or head-less connections cannot lock out a client that sends requests. Connections
// busy with a request (body, handler, reply) keep their places.
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace cv::http {

// `Connection` derives from std::enable_shared_from_this. Every call may come from any
// thread (a connection may be destroyed on a worker that held it last).
template <class Connection>
class ConnectionTable {
 public:
  explicit ConnectionTable(std::size_t capacity) : capacity_(capacity) {}

  struct Admission {
    bool admitted = false;
    // The connection that gave its place up, to be closed by the caller; null when none did.
    std::shared_ptr<Connection> evicted;
  };

  // Takes a place for `connection`. When the table is full, the connection that has waited
  // longest leaves it and is returned; when none waits, `connection` is not admitted.
  Admission Enter(Connection& connection) {
    std::lock_guard lock(mu_);
    Admission admission;
    while (placed_.size() >= capacity_ && !waiting_.empty()) {
      Connection* longest = waiting_.front();
      waiting_.pop_front();
      placed_.erase(longest);
      admission.evicted = longest->weak_from_this().lock();  // null: it is being destroyed
    }
    if (placed_.size() >= capacity_) return admission;
    placed_.emplace(&connection, std::nullopt);
    admission.admitted = true;
    return admission;
  }

  // Gives the place up; nothing when `connection` holds none.
  void Leave(Connection& connection) {
    std::lock_guard lock(mu_);
    auto place = placed_.find(&connection);
    if (place == placed_.end()) return;
    if (place->second) waiting_.erase(*place->second);
    placed_.erase(place);
  }

  // `connection` waits for a head from now on; one already waiting keeps its turn.
  void BeginWaiting(Connection& connection) {
    std::lock_guard lock(mu_);
    auto place = placed_.find(&connection);
    if (place == placed_.end() || place->second) return;
    place->second = waiting_.insert(waiting_.end(), &connection);
  }

  // `connection` has its head: it keeps its place whatever comes.
  void EndWaiting(Connection& connection) {
    std::lock_guard lock(mu_);
    auto place = placed_.find(&connection);
    if (place == placed_.end() || !place->second) return;
    waiting_.erase(*place->second);
    place->second.reset();
  }

 private:
  using Order = std::list<Connection*>;

  std::mutex mu_;  // guards both members: places are taken on one thread, given up on any
  const std::size_t capacity_;
  Order waiting_;  // longest waiting first
  std::unordered_map<Connection*, std::optional<typename Order::iterator>> placed_;
};

}  // namespace cv::http
