/*
 * Uses an flock to decide whether this process is the first copy and a Unix socket to let later
 * copies call it forward. The connection itself is the message: the first copy checks which user
 * connected and does not read the byte sent. CheckSingleInstance binds the socket early, and
 * ListenForRaise later attaches it to the main loop; connections made in between wait in the
 * listen queue.
 */
#include "shell/single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace cv::shell {

namespace {

constexpr const char* kLockName = "cvcontract-single-instance.lock";

std::string socketPathFor(const std::string& lockPath) {
  const std::string suffix = ".lock";
  // "/tmp/a.lock" gives "/tmp/a.sock"; a path without the suffix, such as "/tmp/a", simply gets
  // ".sock" added.
  if (lockPath.size() > suffix.size() && lockPath.ends_with(suffix))
    return lockPath.substr(0, lockPath.size() - suffix.size()) + ".sock";
  return lockPath + ".sock";
}

bool fillAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  // One byte must remain for the terminating zero, which the memset has already supplied; a path
  // that does not fit is refused, not cut short.
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size());
  return true;
}

// Only the lock holder binds, so a leftover socket file is a dead copy's and may go.
int listenAt(const std::string& path) {
  sockaddr_un addr;
  if (!fillAddress(path, &addr)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  unlink(path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void askToComeForward(const std::string& path) {
  sockaddr_un addr;
  if (!fillAddress(path, &addr)) return;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    const char request = 'r';
    (void)!write(fd, &request, 1);
  }
  close(fd);
}

struct RaiseListener {
  std::function<void()> onRaise;
};

gboolean onConnection(gint fd, GIOCondition, gpointer data) {
  // Takes every waiting connection in one go; the listening socket is non-blocking, so accept4
  // fails when none is left instead of stalling the main loop.
  for (;;) {
    int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) break;
    ucred peer{};
    socklen_t len = sizeof peer;
    // The kernel supplies the peer's user id, so the client cannot choose what is compared here.
    const bool sameUser = getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &len) == 0 && peer.uid == getuid();
    close(client);
    if (sameUser) static_cast<RaiseListener*>(data)->onRaise();
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

std::vector<std::string> DefaultLockPaths() {
  std::vector<std::string> paths{std::string("/tmp/") + kLockName};
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    paths.push_back(std::string(runtime) + "/" + kLockName);
  return paths;
}

InstanceCheck CheckSingleInstance(const std::vector<std::string>& lockPaths, InstanceLock* held) {
  for (const auto& path : lockPaths) {
    // Read-only is enough for flock, and lets copies of other users open a file made by
    // the first user; no symlink is followed in a shared folder.
    int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      held->lockFd = fd;  // never closed: the lock lasts as long as the process
      held->socketPath = socketPathFor(path);
      // Failure leaves -1: this copy still counts as the first, but ListenForRaise then does
      // nothing.
      held->listenFd = listenAt(held->socketPath);
      return InstanceCheck::kFirst;
    }
    // Saved first, because close may overwrite errno.
    const int err = errno;
    close(fd);
    // Only this error means that another copy holds the lock; after a different one the next path
    // is tried.
    if (err == EWOULDBLOCK) {
      askToComeForward(socketPathFor(path));
      return InstanceCheck::kAlreadyRunning;
    }
  }
  return InstanceCheck::kUnguarded;
}

void ListenForRaise(const InstanceLock& held, std::function<void()> onRaise) {
  if (held.listenFd < 0) return;
  g_unix_fd_add(held.listenFd, G_IO_IN, onConnection, new RaiseListener{std::move(onRaise)});
}

}  // namespace cv::shell
