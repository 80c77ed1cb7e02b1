#include "testing/string_stream.h"

#include <algorithm>
#include <cstring>

namespace torvex {
inline namespace test_support {

std::size_t StringSource::Read(char* buffer, std::size_t capacity) {
  const std::size_t n = std::min(capacity, text_.size() - pos_);
  if (n != 0) std::memcpy(buffer, text_.data() + pos_, n);
  pos_ += n;
  return n;
}

}  // namespace test_support
}  // namespace torvex
