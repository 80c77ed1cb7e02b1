// The two ends of the console: where output bytes go and where input bytes
// come from. The program uses file descriptors 0 and 1; tests and fuzzers use
// memory.
#ifndef TORVEX_CONSOLE_BYTE_STREAM_H_
#define TORVEX_CONSOLE_BYTE_STREAM_H_

#include <cstddef>
#include <string>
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

// Collects everything written, for tests.
class StringSink final : public ByteSink {
 public:
  int Write(std::string_view bytes) override {
    text_.append(bytes);
    return 0;
  }
  const std::string& text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

// Hands out a fixed text, for tests; at its end every read gives 0.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string_view text) : text_(text) {}
  std::size_t Read(char* buffer, std::size_t capacity) override;

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace torvex

#endif  // TORVEX_CONSOLE_BYTE_STREAM_H_
