// The POSIX streams on descriptors that are not ready: a pipe that is full
// (for the sink) or empty (for the source), set non-blocking, where the calls
// meet EAGAIN and must wait in poll, or left blocking, where a signal handler
// installed without SA_RESTART interrupts them with EINTR.
//
// The other end of the pipe is served only by that handler, which a timer
// fires every millisecond: each call that finds the pipe full or empty can go
// on only after a signal, which interrupts the write, read or poll it waits
// in. No time is measured; the timer only paces the other end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/fd_stream.h"

namespace torvex {
namespace {

// The handler's work, set up before the timer starts. Each signal moves up
// to kDrainStep bytes from drainFd into `drained`, and one byte of `feed`
// into feedFd.
constexpr std::size_t kDrainStep = 4096;
std::atomic<int> drainFd{-1};
char drained[1 << 20];
std::atomic<std::size_t> drainedSize{0};
std::atomic<int> feedFd{-1};
std::string_view feed;
std::atomic<std::size_t> fedSize{0};

void OnAlarm(int /*signal*/) {
  const int savedErrno = errno;
  if (const int from = drainFd.load(); from >= 0) {
    const std::size_t size = drainedSize.load();
    const ssize_t n = ::read(from, drained + size,
                             std::min(kDrainStep, sizeof drained - size));
    if (n > 0) drainedSize.store(size + static_cast<std::size_t>(n));
  }
  if (const int to = feedFd.load(); to >= 0) {
    const std::size_t size = fedSize.load();
    if (size < feed.size() && ::write(to, feed.data() + size, 1) == 1) {
      fedSize.store(size + 1);
    }
  }
  errno = savedErrno;
}

// SIGALRM every millisecond into OnAlarm, with no SA_RESTART, while it
// lives.
class Alarm {
 public:
  Alarm() {
    struct sigaction action = {};
    action.sa_handler = OnAlarm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    EXPECT_EQ(0, sigaction(SIGALRM, &action, &previous_));
    const itimerval every{{0, 1000}, {0, 1000}};
    EXPECT_EQ(0, setitimer(ITIMER_REAL, &every, nullptr));
  }
  Alarm(const Alarm&) = delete;
  Alarm& operator=(const Alarm&) = delete;
  ~Alarm() {
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous_, nullptr);
  }

 private:
  struct sigaction previous_ = {};
};

class Pipe {
 public:
  Pipe() { EXPECT_EQ(0, ::pipe(fds_)); }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int ReadEnd() const { return fds_[0]; }
  int WriteEnd() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
};

void SetNonBlocking(int fd, bool nonBlocking) {
  const int flags = fcntl(fd, F_GETFL);
  ASSERT_GE(flags, 0);
  ASSERT_EQ(0, fcntl(fd, F_SETFL,
                     nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK));
}

// Writes to the pipe until it is full; returns what was written.
std::string Fill(int fd) {
  SetNonBlocking(fd, true);
  std::string written;
  const std::string chunk(512, 'F');
  for (;;) {
    const ssize_t n = ::write(fd, chunk.data(), chunk.size());
    if (n <= 0) break;
    written.append(chunk, 0, static_cast<std::size_t>(n));
  }
  EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
  return written;
}

// Bytes that show any loss, repetition or reordering.
std::string Payload(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t k = 0; k < size; ++k) {
    bytes[k] = static_cast<char>('0' + (k * 7 + k / 251) % 75);
  }
  return bytes;
}

TEST(FdStreamPosixTest, WriteWaitsOutAFullPipe) {
  for (const bool nonBlocking : {true, false}) {
    SCOPED_TRACE(nonBlocking ? "non-blocking: EAGAIN, then poll"
                             : "blocking: EINTR");
    Pipe pipe;
    const std::string filled = Fill(pipe.WriteEnd());
    SetNonBlocking(pipe.WriteEnd(), nonBlocking);
    SetNonBlocking(pipe.ReadEnd(), true);  // the handler never waits
    // Several times what the pipe holds, so that the sink waits again and
    // again.
    const std::string payload = Payload(3 * filled.size() + 1001);
    ASSERT_LE(filled.size() + payload.size(), sizeof drained);
    drainedSize = 0;
    drainFd = pipe.ReadEnd();
    int status = -1;
    {
      const Alarm alarm;
      FdSink sink(pipe.WriteEnd());
      status = sink.Write(payload);
    }
    drainFd = -1;
    // What the handler left in the pipe.
    std::size_t size = drainedSize;
    for (;;) {
      const ssize_t n =
          ::read(pipe.ReadEnd(), drained + size, sizeof drained - size);
      if (n <= 0) break;
      size += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(0, status);
    EXPECT_TRUE(std::string_view(drained, size) == filled + payload)
        << size << " bytes arrived of " << filled.size() + payload.size();
  }
}

TEST(FdStreamPosixTest, ReadWaitsOutAnEmptyPipe) {
  for (const bool nonBlocking : {true, false}) {
    SCOPED_TRACE(nonBlocking ? "non-blocking: EAGAIN, then poll"
                             : "blocking: EINTR");
    Pipe pipe;
    SetNonBlocking(pipe.ReadEnd(), nonBlocking);
    SetNonBlocking(pipe.WriteEnd(), true);  // the handler never waits
    // A byte per signal: nearly every read finds the pipe empty.
    feed = "A BYTE AT A TIME\r\n";
    fedSize = 0;
    feedFd = pipe.WriteEnd();
    std::string read;
    int error = -1;
    {
      const Alarm alarm;
      FdSource source(pipe.ReadEnd());
      char buffer[64];
      while (read.size() < feed.size()) {
        const std::size_t n = source.Read(buffer, sizeof buffer);
        if (n == 0) break;
        read.append(buffer, n);
      }
      error = source.ReadError();
    }
    feedFd = -1;
    EXPECT_EQ(0, error);
    EXPECT_EQ(feed, read);
  }
}

}  // namespace
}  // namespace torvex
