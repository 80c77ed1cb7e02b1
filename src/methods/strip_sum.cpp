#include "methods/strip_sum.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

#include "methods/extended.h"

// StripSums adds the strips a block at a time instead of one root after the
// other. Why that gives the chain's sum bit for bit:
//
// Let the sum s lie in [2^F, 2^(F+1)); it is a multiple of its ulp
// u = 2^(F-52). One step adds the root A = RN64(sqrt(x)), x = r*r - j*j, and
// stores s' = RN53(RN64(s + A)). While s + A stays below 2^(F+1), the 64-bit
// grid there is u/2048 and s is an even number of its steps, so
// RN64(s + A) = s + m*u/2048 with m = A/(u/2048) rounded to nearest, ties to
// even, whatever s is; then s' = s + K*u with K = m/2048 rounded to nearest.
// Only a tie of that last rounding (m = 1024 mod 2048) depends on s, through
// the parity of s/u. So inside a binade the chain is the exact sum
// s + (K_j + K_j+1 + ...)*u, each K a function of its root alone, as long as
// the K add up to less than D = (2^(F+1) - s)/u.
//
// The kernels take y = RN53(sqrt(x)) and K = y/u rounded to an integer.
// Error bounds, in units of u: |sqrt(x) - y| <= sqrt(x)*2^-53 < r*2^-53 =:
// slack; |A - sqrt(x)| <= 2^-12 and |m/2048 - A/u| <= 2^-12 while
// sqrt(x) < 2^(F+1). So m/2048 lies within slack + 2^-11 of y/u, and if y/u
// is nearer than 1/2 - 2^-11 - slack to its integer K, m/2048 rounds to K,
// and not as a tie. Every other strip is flagged; its K comes from the
// extended root by the two roundings above, unless it is a tie, which the
// literal step settles. Either way K <= y/u + 1/2 + slack + 2^-11, which is
// less than y/u + 1 - 1/4 for slack <= 2^-3. A block takes at most
// D/(y/u + 1) strips, y the root of its first strip, the largest of the
// block; with 4 strips or more and D <= 2^52 its K add up to less than D even
// with that quotient rounded up, and exactly: the sum never leaves its binade
// inside a block. The strips where it does, the first and the last (the root
// of 0, which leaves the sum as it is) and a few more at the ends of a chain
// take the literal step.
namespace torvex {
namespace {

using strip_sum_testing::FallbackCounts;

// One step of the chain, exactly as the estimator's loop writes it.
double LiteralStep(Extended radiusSquared, std::int32_t j, double sum) {
  return static_cast<double>(
      Sqrt(radiusSquared - static_cast<Extended>(j) * j) + sum);
}

// Up to this radius every x = r*r - j*j is exact in double; larger radii
// take the literal chain.
constexpr std::int32_t kLargestFastRadius = 1 << 24;
constexpr std::int32_t kBlockStrips = 256;  // a multiple of 4
// Beyond this slack the two-lane rounding would fail and most strips would be
// flagged anyway; only the first few strips of a chain have it.
constexpr double kMaxRootSlack = 0x1p-3;
// 2^-11 for the roundings of the root, 2^-20 for the rounding of the
// threshold's own computation.
constexpr double kThresholdMargin = 0x1p-11 + 0x1p-20;
constexpr std::uint64_t kExponentMask = 0x7ff0000000000000;
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct BlockArgs {
  double radiusSquared;
  double firstStrip;        // j of the first strip
  std::int32_t count;       // a multiple of 4
  double inverseUlp;        // 1/u
  double threshold;         // 1/2 - 2^-11 - slack, and a little less
  double* units;            // out: K per strip, not final where flagged
  std::uint8_t* quadFlags;  // out: per 4 strips, bit b flags strip 4q+b
};

struct BlockSum {
  double units;  // the sum of K over the strips not flagged
  bool flagged;
};

using BlockKernel = BlockSum (*)(const BlockArgs&);

// Rounding to an integer by adding and subtracting 1.5 * 2^52: exact for
// values in [0, 2^51), which y/u is while slack <= 2^-3.
constexpr double kRoundingShift = 0x1.8p52;

// Each kernel forms x, y/u (rootUnits), its nearest integer K and the flag;
// flagged strips count 0 in the sum.
BlockSum TwoLaneBlock(const BlockArgs& args) {
  const __m128d radiusSquared = _mm_set1_pd(args.radiusSquared);
  const __m128d inverseUlp = _mm_set1_pd(args.inverseUlp);
  const __m128d threshold = _mm_set1_pd(args.threshold);
  const __m128d shift = _mm_set1_pd(kRoundingShift);
  const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));
  const __m128d two = _mm_set1_pd(2.0);
  const __m128d four = _mm_add_pd(two, two);
  __m128d j0 = _mm_set_pd(args.firstStrip + 1.0, args.firstStrip);
  __m128d j1 = _mm_add_pd(j0, two);
  __m128d sum0 = _mm_setzero_pd();
  __m128d sum1 = _mm_setzero_pd();
  int flagged = 0;
  for (std::int32_t k = 0; k < args.count; k += 4) {
    const __m128d rootUnits0 = _mm_mul_pd(
        _mm_sqrt_pd(_mm_sub_pd(radiusSquared, _mm_mul_pd(j0, j0))), inverseUlp);
    const __m128d rootUnits1 = _mm_mul_pd(
        _mm_sqrt_pd(_mm_sub_pd(radiusSquared, _mm_mul_pd(j1, j1))), inverseUlp);
    j0 = _mm_add_pd(j0, four);
    j1 = _mm_add_pd(j1, four);
    const __m128d nearest0 = _mm_sub_pd(_mm_add_pd(rootUnits0, shift), shift);
    const __m128d nearest1 = _mm_sub_pd(_mm_add_pd(rootUnits1, shift), shift);
    const __m128d flag0 = _mm_cmpnlt_pd(
        _mm_and_pd(_mm_sub_pd(rootUnits0, nearest0), absMask), threshold);
    const __m128d flag1 = _mm_cmpnlt_pd(
        _mm_and_pd(_mm_sub_pd(rootUnits1, nearest1), absMask), threshold);
    sum0 = _mm_add_pd(sum0, _mm_andnot_pd(flag0, nearest0));
    sum1 = _mm_add_pd(sum1, _mm_andnot_pd(flag1, nearest1));
    _mm_store_pd(args.units + k, nearest0);
    _mm_store_pd(args.units + k + 2, nearest1);
    const int flags = _mm_movemask_pd(flag0) | _mm_movemask_pd(flag1) << 2;
    args.quadFlags[k / 4] = static_cast<std::uint8_t>(flags);
    flagged |= flags;
  }
  const __m128d sum = _mm_add_pd(sum0, sum1);
  return {_mm_cvtsd_f64(_mm_add_sd(sum, _mm_unpackhi_pd(sum, sum))),
          flagged != 0};
}

[[gnu::target("avx")]] BlockSum FourLaneBlock(const BlockArgs& args) {
  const __m256d radiusSquared = _mm256_set1_pd(args.radiusSquared);
  const __m256d inverseUlp = _mm256_set1_pd(args.inverseUlp);
  const __m256d threshold = _mm256_set1_pd(args.threshold);
  const __m256d absMask =
      _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
  const __m256d four = _mm256_set1_pd(4.0);
  __m256d j = _mm256_add_pd(_mm256_set1_pd(args.firstStrip),
                            _mm256_set_pd(3.0, 2.0, 1.0, 0.0));
  __m256d sum = _mm256_setzero_pd();
  int flagged = 0;
  for (std::int32_t k = 0; k < args.count; k += 4) {
    const __m256d rootUnits = _mm256_mul_pd(
        _mm256_sqrt_pd(_mm256_sub_pd(radiusSquared, _mm256_mul_pd(j, j))),
        inverseUlp);
    j = _mm256_add_pd(j, four);
    const __m256d nearest = _mm256_round_pd(
        rootUnits, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256d flag =
        _mm256_cmp_pd(_mm256_and_pd(_mm256_sub_pd(rootUnits, nearest), absMask),
                      threshold, _CMP_NLT_UQ);
    sum = _mm256_add_pd(sum, _mm256_andnot_pd(flag, nearest));
    _mm256_store_pd(args.units + k, nearest);
    const int flags = _mm256_movemask_pd(flag);
    args.quadFlags[k / 4] = static_cast<std::uint8_t>(flags);
    flagged |= flags;
  }
  const __m128d half =
      _mm_add_pd(_mm256_castpd256_pd128(sum), _mm256_extractf128_pd(sum, 1));
  return {_mm_cvtsd_f64(_mm_add_sd(half, _mm_unpackhi_pd(half, half))),
          flagged != 0};
}

BlockKernel FastestKernel() {
  static const BlockKernel kKernel =
      __builtin_cpu_supports("avx") ? FourLaneBlock : TwoLaneBlock;
  return kKernel;
}

// The binade [2^F, 2^(F+1)) of the sum and what the blocks need of it.
struct Binade {
  std::uint64_t exponentBits = 0;
  double end = 0.0;         // 2^(F+1)
  double ulp = 0.0;         // u = 2^(F-52)
  double inverseUlp = 0.0;  // 2^(52-F)
  double rootSlack = 0.0;   // r * 2^-53 / u
  double threshold = 0.0;

  Binade() = default;
  Binade(std::uint64_t bits, std::int32_t radius)
      : exponentBits(bits),
        end(std::bit_cast<double>(bits) * 2.0),
        ulp(std::bit_cast<double>(bits) * 0x1p-52),
        inverseUlp(1.0 / ulp),
        rootSlack(static_cast<double>(radius) * inverseUlp * 0x1p-53),
        threshold(0.5 - (kThresholdMargin + rootSlack)) {}
};

std::uint64_t ExponentBits(double value) {
  return std::bit_cast<std::uint64_t>(value) & kExponentMask;
}

// K of one strip from its extended root, by the two roundings above; NaN for
// a tie, which depends on the sum.
double ExactUnits(Extended radiusSquared, std::int32_t j, double inverseUlp) {
  const Extended root = Sqrt(radiusSquared - static_cast<Extended>(j) * j);
  const Extended gridSteps = std::rint(root * (Extended{inverseUlp} * 2048.0));
  const Extended units = gridSteps / 2048.0;
  const Extended rounded = std::rint(units);
  if (std::fabs(units - rounded) == 0.5) return kNoValue;
  return static_cast<double>(rounded);
}

// The sum of units[from..to), integers whose total fits in 53 bits.
double SumOfUnits(const double* units, std::int32_t from, std::int32_t to) {
  double sums[4] = {0.0, 0.0, 0.0, 0.0};
  std::int32_t k = from;
  for (; k + 4 <= to; k += 4) {
    for (int lane = 0; lane < 4; ++lane) sums[lane] += units[k + lane];
  }
  for (; k < to; ++k) sums[0] += units[k];
  return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

// One chain: the running sum, the binade it lies in and the literal step.
class Chain {
 public:
  Chain(std::int32_t radius, FallbackCounts& counts)
      : radius_(radius),
        radiusSquared_(static_cast<Extended>(radius) * radius),
        counts_(counts) {}

  double Sum(BlockKernel kernel) {
    // For radius 1 this first step is the whole chain.
    TakeLiteralStep(1);
    std::int32_t j = 2;
    // The last strip, j = radius, adds the root of 0 and leaves the sum as
    // it is.
    while (j < radius_) {
      if (ExponentBits(sum_) != binade_.exponentBits) {
        binade_ = Binade(ExponentBits(sum_), radius_);
      }
      const std::int32_t count = BlockSize(j);
      if (count == 0) {
        TakeLiteralStep(j++);
        continue;
      }
      AddBlock(kernel, j, count);
      j += count;
    }
    return sum_;
  }

 private:
  // How many strips from j on go to the kernel: a multiple of 4, at most
  // room / (y/u + 1) for the first (largest) root of the block, and 0 where
  // the literal step is taken.
  std::int32_t BlockSize(std::int32_t j) const {
    if (binade_.rootSlack > kMaxRootSlack) return 0;
    const double firstUnits = std::sqrt(static_cast<double>(radiusSquared_) -
                                        static_cast<double>(j) * j) *
                                  binade_.inverseUlp +
                              1.0;
    const double fitting = Room() / firstUnits;
    const std::int32_t limit = std::min(kBlockStrips, radius_ - j);
    return (fitting < limit ? static_cast<std::int32_t>(fitting) : limit) & ~3;
  }

  // Adds strips j .. j+count-1.
  void AddBlock(BlockKernel kernel, std::int32_t j, std::int32_t count) {
    ++counts_.blocks;
    BlockSum block = kernel({static_cast<double>(radiusSquared_),
                             static_cast<double>(j), count, binade_.inverseUlp,
                             binade_.threshold, units_, quadFlags_});
    // Flagged strips get their K from the extended root, in order; a tie
    // takes the literal step once the strips before it are in the sum.
    std::int32_t start = 0;  // the first strip not in the sum, after a tie
    if (block.flagged) {
      for (std::int32_t q = 0; q < count / 4; ++q) {
        for (int flags = quadFlags_[q]; flags != 0; flags &= flags - 1) {
          const std::int32_t k =
              4 * q + std::countr_zero(static_cast<unsigned>(flags));
          units_[k] = ExactUnits(radiusSquared_, j + k, binade_.inverseUlp);
          ++counts_.exactRoots;
          if (!std::isnan(units_[k])) {
            block.units += units_[k];
            continue;
          }
          ++counts_.ties;
          sum_ += SumOfUnits(units_, start, k) * binade_.ulp;
          TakeLiteralStep(j + k);
          start = k + 1;
        }
      }
    }
    if (start == 0) {
      sum_ += block.units * binade_.ulp;
    } else {
      sum_ += SumOfUnits(units_, start, count) * binade_.ulp;
    }
  }

  // The number of ulps the sum can still grow within its binade.
  double Room() const { return (binade_.end - sum_) * binade_.inverseUlp; }

  void TakeLiteralStep(std::int32_t j) {
    sum_ = LiteralStep(radiusSquared_, j, sum_);
    ++counts_.literalSteps;
  }

  std::int32_t radius_;
  Extended radiusSquared_;
  FallbackCounts& counts_;
  double sum_ = 0.0;
  Binade binade_;
  alignas(32) double units_[kBlockStrips];
  std::uint8_t quadFlags_[kBlockStrips / 4];
};

double FastChain(std::int32_t radius, BlockKernel kernel,
                 FallbackCounts& counts) {
  if (radius < 1) return 0.0;
  if (radius > kLargestFastRadius) return StripSum(radius);
  return Chain(radius, counts).Sum(kernel);
}

}  // namespace

double StripSum(std::int32_t radius) {
  double sum = 0.0;
  if (radius < 1) return sum;
  const Extended radiusSquared = static_cast<Extended>(radius) * radius;
  for (std::int32_t j = 1;; ++j) {  // stops at j == radius, never wraps
    sum = LiteralStep(radiusSquared, j, sum);
    if (j == radius) break;
  }
  return sum;
}

void StripSums(std::span<const std::int32_t> radii, std::span<double> sums) {
  const BlockKernel kernel = FastestKernel();
  const std::size_t count = std::min(radii.size(), sums.size());
  FallbackCounts counts;
  for (std::size_t k = 0; k < count; ++k) {
    sums[k] = FastChain(radii[k], kernel, counts);
  }
}

namespace strip_sum_testing {

double FastStripSum(std::int32_t radius, Kernel kernel,
                    FallbackCounts& counts) {
  const BlockKernel chosen =
      kernel == Kernel::kFourLane ? FastestKernel() : TwoLaneBlock;
  return FastChain(radius, chosen, counts);
}

}  // namespace strip_sum_testing
}  // namespace torvex
