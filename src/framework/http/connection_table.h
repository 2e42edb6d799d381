#pragma once
// The listener's table of open connections. A connection that is reading (waiting for a
// request, in its head or in its body) costs the server nothing but its place, so when the
// table is full the one that has received the fewest bytes lately gives its place up: local
// programs that trickle heads or bodies, or hold connections idle, cannot lock out a client
// that sends its requests at the pace of this machine. Connections whose request is being
// handled or whose reply is being written keep their places.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace cv::http {

// `Connection` derives from std::enable_shared_from_this and has `std::size_t Unread()`, the
// bytes that have arrived and wait to be read. Enter is called on the thread that reads the
// connections, every other call from any thread (a connection may be destroyed on a worker
// that held it last: its destructor gives its place up first).
template <class Connection>
class ConnectionTable {
 public:
  using Clock = std::chrono::steady_clock;

  // Bytes count as received lately for one to two `window`s.
  ConnectionTable(std::size_t capacity, Clock::duration window) : capacity_(capacity), window_(window) {}

  struct Admission {
    bool admitted = false;
    // The connection that gave its place up, to be closed by the caller; null when none did.
    std::shared_ptr<Connection> evicted;
  };

  // Takes a place for `connection`. When the table is full, the reading connection that
  // has received the fewest bytes lately (of equals, the one that came first) leaves it and
  // is returned; one that came within kGrace goes only when no older one can. When none is
  // reading, `connection` is not admitted.
  Admission Enter(Connection& connection) {
    std::lock_guard lock(mu_);
    Admission admission;
    auto now = Clock::now();
    while (placed_.size() >= capacity_) {
      auto quietest = placed_.end();
      std::tuple<bool, std::size_t, std::uint64_t> fewest;  // (new, bytes lately, order): the least goes
      for (auto it = placed_.begin(); it != placed_.end(); ++it) {
        if (it->second.busy) continue;
        std::tuple rank{now - it->second.entered < kGrace, Counted(it->second, now), it->second.order};
        if (quietest != placed_.end() && !(rank < fewest)) continue;
        // Asked only of a likely choice: it costs a system call.
        if (std::get<1>(rank) == 0) std::get<1>(rank) = it->first->Unread();
        if (quietest == placed_.end() || rank < fewest) {
          quietest = it;
          fewest = rank;
        }
      }
      if (quietest == placed_.end()) return admission;
      admission.evicted = quietest->first->weak_from_this().lock();  // null: it is being destroyed
      placed_.erase(quietest);
    }
    placed_.emplace(&connection, Place{nextOrder_++, false, now, now});
    admission.admitted = true;
    return admission;
  }

  // Gives the place up; nothing when `connection` holds none.
  void Leave(Connection& connection) {
    std::lock_guard lock(mu_);
    placed_.erase(&connection);
  }

  // `connection` has received `bytes` more.
  void Received(Connection& connection, std::size_t bytes) {
    std::lock_guard lock(mu_);
    auto place = placed_.find(&connection);
    if (place == placed_.end()) return;
    Roll(place->second, Clock::now());
    place->second.current += bytes;
  }

  // Busy: its request is being handled or its reply written; it keeps its place whatever
  // comes. Otherwise it is reading and may have to make room.
  void SetBusy(Connection& connection, bool busy) {
    std::lock_guard lock(mu_);
    auto place = placed_.find(&connection);
    if (place != placed_.end()) place->second.busy = busy;
  }

 private:
  // A client sends its request right after it connects, but it may not have arrived when
  // the next connection is accepted: a new connection is not taken for a silent one at once.
  static constexpr std::chrono::milliseconds kGrace{10};

  struct Place {
    std::uint64_t order;
    bool busy;
    Clock::time_point entered;
    Clock::time_point windowStart;
    std::size_t current = 0;   // bytes received since windowStart
    std::size_t previous = 0;  // bytes received in the window before
  };

  void Roll(Place& place, Clock::time_point now) const {
    if (now - place.windowStart >= 2 * window_) {
      place.previous = 0;
      place.current = 0;
      place.windowStart = now;
    } else if (now - place.windowStart >= window_) {
      place.previous = place.current;
      place.current = 0;
      place.windowStart += window_;
    }
  }

  // The bytes read lately. One that has read nothing lately may have bytes waiting: a
  // client that has just sent its request is not a silent one.
  std::size_t Counted(Place& place, Clock::time_point now) const {
    Roll(place, now);
    return place.previous + place.current;
  }

  std::mutex mu_;  // guards the places: taken on one thread, given up on any
  const std::size_t capacity_;
  const Clock::duration window_;
  std::uint64_t nextOrder_ = 0;
  std::unordered_map<Connection*, Place> placed_;
};

}  // namespace cv::http
