// The two ends of the console: where output bytes go and where input bytes
// come from. The program uses file descriptors 0 and 1; tests and fuzzers use
// memory (testing/string_stream.h).
#ifndef TORVEX_CONSOLE_BYTE_STREAM_H_
#define TORVEX_CONSOLE_BYTE_STREAM_H_

#include <cstddef>
#include <string_view>

namespace torvex {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all of `bytes`. Returns 0, or the errno of the failed write.
  virtual int Write(std::string_view bytes) = 0;
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `capacity` bytes into `buffer`. Returns the number read, 0 at
  // the end of the stream. A failed read counts as the end of the stream.
  virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
};

}  // namespace torvex

#endif  // TORVEX_CONSOLE_BYTE_STREAM_H_
