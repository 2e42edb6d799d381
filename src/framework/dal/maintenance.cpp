#include "framework/dal/maintenance.h"

#include <condition_variable>
#include <mutex>

namespace cv::dal {

namespace {

// Guards `maintenance` and `inFlight` together (see the invariant in the header).
std::mutex mu;
std::condition_variable requestLeft;
bool maintenance = false;
int inFlight = 0;
// Requests entered on this thread: a request runs on one thread from start to end.
thread_local int enteredHere = 0;

}  // namespace

void SetMaintenance(bool on) {
  std::lock_guard lock(mu);
  maintenance = on;
}

bool IsMaintenance() {
  std::lock_guard lock(mu);
  return maintenance;
}

std::optional<RequestInFlight> EnterRequest() {
  std::lock_guard lock(mu);
  if (maintenance) return std::nullopt;
  ++inFlight;
  ++enteredHere;
  return RequestInFlight();
}

RequestInFlight::~RequestInFlight() {
  if (!counted_) return;
  std::lock_guard lock(mu);
  --inFlight;
  --enteredHere;
  requestLeft.notify_all();
}

void WaitForRequestsInFlight() {
  std::unique_lock lock(mu);
  requestLeft.wait(lock, [] { return inFlight == enteredHere; });
}

}  // namespace cv::dal
