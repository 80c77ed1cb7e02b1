// The random generator of the needle throws: the common 32-bit linear
// congruential generator, state = state * 214013 + 2531011 modulo 2^32, whose
// draw is bits 16 to 30 of the new state.
//
// From seed 1 the first four draws (as DrawBits) are 41, 18467, 6334, 26500;
// from seed 0 they are 38, 7719, 21238, 2437.
#ifndef TORVEX_METHODS_RANDOM_H_
#define TORVEX_METHODS_RANDOM_H_

#include <cstdint>

namespace torvex {

// Each Monte Carlo run seeds one of these afresh, so no run continues the
// sequence of another. Inline: a run draws two million times.
class RandomGenerator {
 public:
  // The state becomes the seed, zero-extended.
  void SeedRandom(std::uint16_t seed) { state_ = seed; }

  // Advances the state and returns k, from 0 to 32767.
  std::int32_t DrawBits() {
    state_ = state_ * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
    return static_cast<std::int32_t>((state_ >> 16) & 0x7FFFu);
  }

 private:
  std::uint32_t state_ = 0;
};

}  // namespace torvex

#endif  // TORVEX_METHODS_RANDOM_H_
