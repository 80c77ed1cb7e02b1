// The console's real ends: file descriptors 0 and 1. The bytes pass as they
// are, both ways: on Windows the descriptors are put in binary mode, so that
// no line end is translated and a byte 26 reaches the reader as a byte.
// Platform variants: fd_stream_posix.cpp, fd_stream_windows.cpp.
#ifndef TORVEX_CONSOLE_FD_STREAM_H_
#define TORVEX_CONSOLE_FD_STREAM_H_

#include "console/byte_stream.h"

namespace torvex {

// Writes to a file descriptor, whole buffers at a time, through partial
// writes, interruptions and a non-blocking descriptor.
class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd);
  int Write(std::string_view bytes) override;

 private:
  int fd_;
};

// Reads from a file descriptor, through interruptions and a non-blocking
// descriptor. A failed read ends the stream and keeps its errno.
class FdSource final : public ByteSource {
 public:
  explicit FdSource(int fd);
  std::size_t Read(char* buffer, std::size_t capacity) override;
  int ReadError() const override { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

// Whether the descriptor is a terminal. On Windows that is a console
// window; other character devices are not: output redirected to NUL is
// treated as output redirected to a file.
bool IsTerminal(int fd);

}  // namespace torvex

#endif  // TORVEX_CONSOLE_FD_STREAM_H_
