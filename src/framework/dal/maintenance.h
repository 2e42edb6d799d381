#pragma once
// The maintenance flag, and the requests in flight that a restore waits out before it
// replaces the database file.
//
// Invariant: the flag and the count of requests in flight change under one mutex, so a
// request is either counted before the flag goes up or sees the flag and is turned away.
// Once WaitForRequestsInFlight returns, no request but the caller's own runs until the
// flag comes down.
#include <optional>

namespace cv::dal {

void SetMaintenance(bool on);
bool IsMaintenance();

// One request counted in flight until this goes away.
class RequestInFlight {
 public:
  RequestInFlight(RequestInFlight&& other) noexcept : counted_(other.counted_) { other.counted_ = false; }
  RequestInFlight(const RequestInFlight&) = delete;
  RequestInFlight& operator=(const RequestInFlight&) = delete;
  RequestInFlight& operator=(RequestInFlight&&) = delete;
  ~RequestInFlight();

 private:
  friend std::optional<RequestInFlight> EnterRequest();
  RequestInFlight() = default;
  bool counted_ = true;
};

// Counts the calling request in flight; none while the maintenance flag is set.
std::optional<RequestInFlight> EnterRequest();

// Returns once no request is in flight but those the calling thread entered (a restore
// runs inside a request of its own). Call with the flag set, or new requests keep coming.
void WaitForRequestsInFlight();

}  // namespace cv::dal
