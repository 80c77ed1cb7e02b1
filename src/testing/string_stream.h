// The console's two ends in memory, for tests and fuzzers: output collected
// into a string, input handed out from a fixed text, and input that fails.
#ifndef TORVEX_TESTING_STRING_STREAM_H_
#define TORVEX_TESTING_STRING_STREAM_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "console/byte_stream.h"
namespace torvex {
inline namespace test_support {

// Collects everything written; no write fails.
class StringSink final : public ByteSink {
 public:
  int Write(std::string_view bytes) override {
    text_.append(bytes);
    return 0;
  }
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

// Hands out a fixed text; at its end every read gives 0.
class StringSource final : public ByteSource {
 public:
  explicit StringSource(std::string_view text) : text_(text) {}
  std::size_t Read(char* buffer, std::size_t capacity) override;

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Hands out `text`, then fails every read with `error` where a real end of
// the stream would be.
class FailingSource final : public ByteSource {
 public:
  FailingSource(std::string_view text, int error)
      : text_(text), error_(error) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    const std::size_t n = text_.Read(buffer, capacity);
    if (n == 0) failed_ = true;
    return n;
  }
  int ReadError() const override { return failed_ ? error_ : 0; }

 private:
  StringSource text_;
  int error_;
  bool failed_ = false;
};

}  // namespace test_support
}  // namespace torvex

#endif  // TORVEX_TESTING_STRING_STREAM_H_
