/*
 * Moves bytes with write and read, sleeping in poll while a non-blocking descriptor is not ready.
 * Neither class closes the descriptor, so it must outlive their use of it.
 */
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/fd_stream.h"

namespace torvex {
namespace {

// Waits until the descriptor is ready; false when even that fails.
bool AwaitReady(int fd, short events) {
  pollfd p{fd, events, 0};
  for (;;) {
    // The timeout of -1 waits without limit.
    if (poll(&p, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

FdSink::FdSink(int fd) : fd_(fd) {}

FdSource::FdSource(int fd) : fd_(fd) {}

int FdSink::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // When the wait fails, errno holds poll's error, which the return below reports.
      if (AwaitReady(fd_, POLLOUT)) continue;
    }
    // A write that returns 0 becomes EIO, since 0 would mean success.
    return n < 0 ? errno : EIO;
  }
  return 0;
}

std::size_t FdSource::Read(char* buffer, std::size_t capacity) {
  // The first error sticks: later calls skip the descriptor.
  if (error_ != 0) return 0;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, capacity);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EINTR) continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && AwaitReady(fd_, POLLIN)) {
      continue;
    }
    error_ = errno != 0 ? errno : EIO;
    return 0;
  }
}

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

}  // namespace torvex
