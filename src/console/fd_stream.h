// The console's real ends: file descriptors 0 and 1.
#ifndef TORVEX_CONSOLE_FD_STREAM_H_
#define TORVEX_CONSOLE_FD_STREAM_H_

#include "console/byte_stream.h"

namespace torvex {

// Writes to a file descriptor, whole buffers at a time, through partial
// writes, interruptions and a non-blocking descriptor.
class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  int Write(std::string_view bytes) override;

 private:
  int fd_;
};

// Reads from a file descriptor, through interruptions and a non-blocking
// descriptor. A failed read ends the stream and keeps its errno.
class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  std::size_t Read(char* buffer, std::size_t capacity) override;
  int ReadError() const override { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

// Whether the descriptor is a terminal.
bool IsTerminal(int fd);

}  // namespace torvex

#endif  // TORVEX_CONSOLE_FD_STREAM_H_
