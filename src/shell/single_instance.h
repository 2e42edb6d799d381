#pragma once
// One copy of the program at a time: the first copy holds an flock on a lock file for its
// whole life and listens on a Unix socket beside it; a later copy finds the lock taken,
// asks the first through the socket to bring its window forward, and stops.
#include <functional>
#include <string>
#include <vector>

namespace cv::shell {

enum class InstanceCheck {
  kFirst,           // this copy holds the lock
  kAlreadyRunning,  // another copy holds it and has been asked to come forward
  kUnguarded,       // no lock file could be used: run without the guard
};

// The lock and socket of the first copy; both stay open until the process ends.
struct InstanceLock {
  int lockFd = -1;
  int listenFd = -1;
  std::string socketPath;
};

// /tmp/cvcontract-single-instance.lock, then the same name in $XDG_RUNTIME_DIR when set.
std::vector<std::string> DefaultLockPaths();

// Tries the lock files in turn and takes the first one that can be opened; a copy that
// takes it also starts listening (the socket is the lock's path with ".sock" for ".lock").
InstanceCheck CheckSingleInstance(const std::vector<std::string>& lockPaths, InstanceLock* held);

// Main thread, after CheckSingleInstance answered kFirst: `onRaise` runs on the main loop
// whenever a later copy of the same user asks. Requests of other users are ignored.
void ListenForRaise(const InstanceLock& held, std::function<void()> onRaise);

}  // namespace cv::shell
