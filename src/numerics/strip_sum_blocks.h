// The block evaluation behind StripSums, its exactness argument and its
// kernels, and the literal chain it falls back on. Internal: strip_sum.cpp
// and the tests' probe (testing/strip_sum_probe.h) include it.
#ifndef TORVEX_NUMERICS_STRIP_SUM_BLOCKS_H_
#define TORVEX_NUMERICS_STRIP_SUM_BLOCKS_H_

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

// Also refuses to build under -ffast-math.
#include "numerics/extended.h"

// x86-64 processors with AVX get a hand-written kernel, and so does
// WebAssembly built with its 128-bit SIMD; the plain loops serve everywhere
// else.
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TORVEX_AVX_BLOCK 1
#endif
#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define TORVEX_WASM_SIMD_BLOCK 1
#endif

// The block sums below rest on every double operation being rounded once,
// as IEEE prescribes: reassociation would undo the rounding by adding and
// subtracting a constant, and wider evaluation of doubles would change the
// roots.
#if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__)
#error "strip sums need IEEE arithmetic: no -ffast-math, no -fassociative-math"
#endif
#if FLT_EVAL_METHOD != 0
#error "strip sums need doubles evaluated as doubles (on 32-bit x86: SSE2)"
#endif

// StripSums adds the strips a block at a time instead of one root after the
// other. Why that gives the chain's sum bit for bit, in claims that the code
// cites. RN64 rounds to Extended (64-bit significand), RN53 to double, rne to
// an integer, all to nearest with ties to even.
//
// Every claim assumes what the estimator's loop does: each Extended
// operation rounds to a 64-bit significand. The software type always does;
// on the x87 the precision-control field must say 64 bits, as
// UseExtendedPrecision (extended.h) sets it in the program and in every test
// program. At 53 bits the literal chain rounds twice per step and no longer
// follows Claim 1, and the block and literal sums part ways.
//
// Claim 1 (one step inside a binade). Let the stored sum s lie in
// [2^F, 2^(F+1)); it is a multiple of its ulp u = 2^(F-52). A step adds
// A = RN64(sqrt(x)) and stores s' = RN53(RN64(s + A)). If s + A <= 2^(F+1),
// then s' = s + K*u with m = rne(2048*A/u) and K = rne(m/2048), unless
// m = 1024 mod 2048 (a tie), where K is m/2048 rounded up or down according
// to the parity of s/u. The reason: on [2^F, 2^(F+1)] the Extended values
// are the multiples of g = u/2048 and the doubles the multiples of u, each
// with the parity of its count of g (of u) above 2^F, and s is an even
// number of g above 2^F. So RN64(s + A) = s + m*g whatever s is, and RN53 of
// that is s + K*u, where only the tie depends on s.
//
// Claim 2 (error bounds). For r <= 2^24 and 1 <= j < r, x = r*r - j*j is
// exact in double, and y = RN53(sqrt(x)) is the correctly rounded IEEE root.
// Let slack = r * 2^-53 / u and suppose slack <= 1/8; then r <= 2^(F-2), and
// in units of u, with a = A/u:
//   |y/u - sqrt(x)/u| <= sqrt(x) * 2^-53 / u < slack,
//   |a - sqrt(x)/u| <= sqrt(x) * 2^-64 / u < slack * 2^-11,
//   |m/2048 - a| <= 2^-12,
// so |a - y/u| < slack * (1 + 2^-11) and |m/2048 - y/u| < e, where
// e = 2^-12 + slack * (1 + 2^-11). Also y/u <= r/u = slack * 2^53 <= 2^50.
//
// Claim 3 (the common path). For 0 <= z < 2^51, z + 1.5*2^52 has the
// integer rne(z) in its low significand bits, and subtracting 1.5*2^52 again
// gives rne(z) exactly. The kernels take N = rne(y/u) so and flag the strip
// unless |y/u - N| < threshold; y/u - N is exact (N = 0, or within a factor
// of 2 of y/u), and the plain loops compare the bits of the two nonnegative
// doubles instead, which order the same. The threshold is
// 1/2 - (2^-12 + 2^-20 + slack * (1 + 2^-11)) with two roundings of at most
// 2^-54 each, so below 1/2 - e. On a strip not flagged, then,
// |m/2048 - N| < 1/2: K = N, and m is no tie.
//
// Claim 4 (flagged strips). ExactUnits forms m and K of Claim 1 exactly:
// 2048*A/u is a scaling by a power of two, adding and subtracting 1.5*2^63
// rounds an Extended value in [0, 2^62) to rne of it (2048*A/u < 2^61 by
// Claim 2), m/2048 is exact, and so is its distance to K, which is 1/2 for
// a tie. A tie takes the literal step once the strips before it are summed.
//
// Claim 5 (a bound per strip). The roots fall as j grows (x falls, and sqrt
// and RN53 are monotone), so with y1 the root of a block's first strip and
// b = rne(y1/u) + 1, every strip of the block has a < b, N < b and K <= b:
// a < y/u + slack * (1 + 2^-11) <= rne(y1/u) + 1/2 + 1/8 * (1 + 2^-11) < b,
// N = rne(y/u) <= rne(y1/u) < b (rne is monotone; y/u + 1/2 itself can
// equal b, when y1/u is an even integer plus 1/2, as for r = 1000, F = 12,
// j = 7), and K <= m/2048 + 1/2 <= a + 2^-12 + 1/2 < b + 1, an integer. The
// tie's K, rounded either way, obeys the same bound.
//
// Claim 6 (the block size). Let D = (2^(F+1) - s)/u, the room left in the
// binade in units, an integer from 1 to 2^52. A block of n strips with
// n * b <= D - 1 (one unit less than the room, so the sum never reaches the
// binade's end) stays inside Claim 1: before its strip k the sum is
// s + (K_1 + ... + K_(k-1))*u, and K_1 + ... + K_(k-1) + a_k < k*b <= D - 1,
// so s + A_k < 2^(F+1); after the block K_1 + ... + K_n <= D - 1 < D, so the
// sum is still in [2^F, 2^(F+1)). The block thus adds (K_1 + ... + K_n)*u,
// each K a function of its strip alone, ties excepted. Every sum of K or of
// N over strips of the block is below n*b < 2^52, so exact in 64-bit
// integers and in doubles, and s + (sum)*u is exact, a multiple of u in the
// binade. The plain loops' sum over a chunk of at most 64 strips adds 2^56
// for each flagged strip, at most 2^62 in all: a chunk sum of 2^56 or more
// means a flagged strip, and one below is the exact sum of its K. The AVX
// and WebAssembly kernels' sums leave the flagged strips out and mark them
// in bits.
//
// Claim 7 (the literal step). It takes what the claims above leave out: the
// first strip (a sum of 0 has no binade), the strips while slack > 1/8 (the
// first few of a chain), a strip where no block of four fits (at the end of
// a binade, and the last three before j = r), ties (Claim 4), and every
// radius above 2^24. The last strip, j = r, adds the root of 0, which leaves
// the sum as it is.
//
// Claim 8 (builds and contraction). Every product formed here is exact (an
// integer square below 2^48, or a scaling by a power of two), so fusing a
// multiplication with an addition would not change any result. Scaling by a
// power of two commutes with the correctly rounded root, sqrt(x * 4^e) =
// sqrt(x) * 2^e, so the kernels may take y/u as the root of x/(u*u). The
// kernels form y/u, N and the flag of every strip by the same IEEE double
// operations (the AVX and WebAssembly ones step j/u by 4/u, exactly), and
// their sums, in integers or doubles, are exact by Claim 6; so each build of
// the plain loops, scalar or in 128-bit or 256-bit lanes, the AVX kernel and
// the WebAssembly one give the same bits.
namespace torvex::strip_sum_blocks {

// How often the block evaluation left its common path, and which kernel ran.
// Only the tests' probe of the evaluation counts; the program's chain is
// compiled without the counts.
struct FallbackCounts {
  std::int64_t literalSteps = 0;  // strips added by the literal chain step
  std::int64_t exactRoots = 0;    // flagged strips given an extended root
  std::int64_t ties = 0;          // of those, the ones left to the literal step
  std::int64_t blocks = 0;        // blocks of strips handed to the kernel
  std::int64_t avxBlocks = 0;     // of those, the ones the AVX kernel ran
};

// One step of the chain, exactly as the estimator's loop writes it.
inline double LiteralStep(Extended radiusSquared, std::int32_t j, double sum) {
  return static_cast<double>(
      Sqrt(radiusSquared - static_cast<Extended>(j) * j) + sum);
}

// The chain one strip after the other, for r >= 1.
inline double LiteralChain(std::int32_t radius) {
  double sum = 0.0;
  const Extended radiusSquared = static_cast<Extended>(radius) * radius;
  for (std::int32_t j = 1;; ++j) {  // stops at j == radius, never wraps
    sum = LiteralStep(radiusSquared, j, sum);
    if (j == radius) break;
  }
  return sum;
}

// Up to this radius every x = r*r - j*j is exact in double (Claim 2).
inline constexpr std::int32_t kLargestFastRadius = 1 << 24;
// The strips of a block at most: a tuning value, not part of the argument
// (any multiple of kChunkStrips serves). StripSumsDueCounts of
// bench/strip_sum_bench.cpp took 6.80, 6.16, 5.63, 5.62, 5.44 and 5.69 ms
// with blocks of 64, 128, 256, 1024, 4096 and 16384 strips (one run each, on
// a loaded machine): flat from 256 on; 1024 keeps a block's units in 8 KiB.
inline constexpr std::int32_t kBlockStrips = 1024;
// The kernel sums each chunk of a block on its own, so that a flagged strip
// costs a walk over its chunk only.
inline constexpr std::int32_t kChunkStrips = 64;
inline constexpr std::int32_t kBlockChunks = kBlockStrips / kChunkStrips;
inline constexpr double kMaxRootSlack = 0x1p-3;  // Claims 2 and 5
// 2^-12 for the rounding of m, 2^-20 for the threshold's own roundings
// (Claim 3).
inline constexpr double kThresholdMargin = 0x1p-12 + 0x1p-20;
inline constexpr std::uint64_t kExponentMask = 0x7ff0000000000000;

// Rounding by adding and subtracting 1.5 * 2^52 (Claim 3).
inline constexpr double kRoundingShift = 0x1.8p52;
inline constexpr std::uint64_t kRoundingShiftBits =
    std::bit_cast<std::uint64_t>(kRoundingShift);
// The same for Extended, 1.5 * 2^63 (Claim 4).
inline constexpr double kExtendedRoundingShift = 0x1.8p63;
// Added to the units of a flagged strip (Claim 6).
inline constexpr std::uint64_t kFlagMark = std::uint64_t{1} << 56;

// 0, 1, 2, ...: the kernel's offsets from a block's first strip, loaded
// rather than converted from integers.
inline constexpr std::array<double, kBlockStrips> kStripOffsets = [] {
  std::array<double, kBlockStrips> offsets{};
  for (std::int32_t k = 0; k < kBlockStrips; ++k) offsets[k] = k;
  return offsets;
}();

// rne(z) for 0 <= z < 2^51, as an integer (Claim 3).
inline std::uint64_t NearestInteger(double z) {
  return std::bit_cast<std::uint64_t>(z + kRoundingShift) - kRoundingShiftBits;
}

// rne(z) for an Extended 0 <= z < 2^62 (Claim 4).
inline Extended NearestInteger(Extended z) {
  return (z + kExtendedRoundingShift) - kExtendedRoundingShift;
}

struct BlockArgs {
  double scaledRadiusSquared;  // r*r / (u*u), exact
  double firstStrip;           // j of the first strip
  std::int32_t count;          // a multiple of 4, 4 to kBlockStrips
  double inverseUlp;           // 1/u
  double threshold;            // Claim 3
  // Out, per strip: the bits of the double 1.5 * 2^52 + N (Claim 3); the
  // plain loops add kFlagMark where flagged.
  std::uint64_t* units;
  // Out, per chunk: the sum of N over the chunk's strips; the plain loops
  // count flagged strips too, and add kFlagMark for each (Claim 6), the AVX
  // kernel leaves them out.
  std::uint64_t* chunkUnits;
  // Out, per chunk, from the AVX kernel only: bit i set where strip
  // 64 * chunk + i is flagged.
  std::uint64_t* chunkFlags;
};

struct BlockKernel {
  void (*run)(const BlockArgs&);
  bool flagBits;  // whether it gives chunkFlags
  bool avx;       // the AVX kernel
};

// The strips k = start .. start+count-1 of a block. sqrt(x * 4^e) =
// sqrt(x) * 2^e exactly, so y/u comes from the root of x/(u*u), whose terms
// are exact (Claim 8). The sums wrap modulo 2^64, which leaves them exact.
inline void ChunkLoop(const BlockArgs& args, std::int32_t start,
                      std::int32_t count) {
  const double scaledRadiusSquared = args.scaledRadiusSquared;
  const double firstStrip = args.firstStrip;
  const double inverseUlp = args.inverseUlp;
  const auto thresholdBits = std::bit_cast<std::uint64_t>(args.threshold);
  std::uint64_t* const units = args.units;
  std::uint64_t sum = 0;
  for (std::int32_t k = start; k < start + count; ++k) {
    const double scaledStrip = (firstStrip + kStripOffsets[k]) * inverseUlp;
    const double rootUnits =
        std::sqrt(scaledRadiusSquared - scaledStrip * scaledStrip);
    const double shifted = rootUnits + kRoundingShift;
    const double nearest = shifted - kRoundingShift;
    // Flagged where distance >= threshold; nonnegative doubles order as
    // their bits do, and the difference's sign bit says which is larger.
    const auto distance =
        std::bit_cast<std::uint64_t>(std::fabs(rootUnits - nearest));
    const std::uint64_t mark =
        ((thresholdBits - 1 - distance) >> 63) * kFlagMark;
    const std::uint64_t stored = std::bit_cast<std::uint64_t>(shifted) + mark;
    units[k] = stored;
    sum += stored;
  }
  args.chunkUnits[start / kChunkStrips] =
      sum - kRoundingShiftBits * static_cast<std::uint64_t>(count);
}

// The kernel: y/u, its nearest integer N and the flag for every strip of a
// block (Claims 2 and 3), as plain loops over doubles and integers for the
// compiler to vectorise.
inline void PortableBlock(const BlockArgs& args) {
  std::int32_t start = 0;
  for (; start + kChunkStrips <= args.count; start += kChunkStrips) {
    ChunkLoop(args, start, kChunkStrips);
  }
  if (start < args.count) ChunkLoop(args, start, args.count - start);
}

inline constexpr BlockKernel kPortableKernel = {PortableBlock, false, false};

#if defined(TORVEX_AVX_BLOCK)
// The same with AVX, and what the compiler cannot write from the plain loops:
// the sums in doubles, where they are exact as well (Claim 6), and the flags
// as bits. The roots leave room for few other operations per strip.
[[gnu::target("avx")]] inline void AvxBlock(const BlockArgs& args) {
  const __m256d radiusSquared = _mm256_set1_pd(args.scaledRadiusSquared);
  const __m256d threshold = _mm256_set1_pd(args.threshold);
  const __m256d shift = _mm256_set1_pd(kRoundingShift);
  const __m256d absMask =
      _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
  const __m256d step = _mm256_set1_pd(4.0 * args.inverseUlp);
  __m256d strip =
      _mm256_mul_pd(_mm256_add_pd(_mm256_set1_pd(args.firstStrip),
                                  _mm256_set_pd(3.0, 2.0, 1.0, 0.0)),
                    _mm256_set1_pd(args.inverseUlp));
  for (std::int32_t start = 0; start < args.count; start += kChunkStrips) {
    const std::int32_t end = std::min(args.count, start + kChunkStrips);
    __m256d sum = _mm256_setzero_pd();
    std::uint64_t flags = 0;
    for (std::int32_t k = start; k < end; k += 4) {
      const __m256d rootUnits = _mm256_sqrt_pd(
          _mm256_sub_pd(radiusSquared, _mm256_mul_pd(strip, strip)));
      strip = _mm256_add_pd(strip, step);
      const __m256d shifted = _mm256_add_pd(rootUnits, shift);
      const __m256d nearest = _mm256_sub_pd(shifted, shift);
      const __m256d flag = _mm256_cmp_pd(
          _mm256_and_pd(_mm256_sub_pd(rootUnits, nearest), absMask), threshold,
          _CMP_NLT_UQ);
      sum = _mm256_add_pd(sum, _mm256_andnot_pd(flag, nearest));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(args.units + k),
                          _mm256_castpd_si256(shifted));
      flags |= static_cast<std::uint64_t>(_mm256_movemask_pd(flag))
               << (k - start);
    }
    const __m128d half =
        _mm_add_pd(_mm256_castpd256_pd128(sum), _mm256_extractf128_pd(sum, 1));
    args.chunkUnits[start / kChunkStrips] = static_cast<std::uint64_t>(
        _mm_cvtsd_f64(_mm_add_sd(half, _mm_unpackhi_pd(half, half))));
    args.chunkFlags[start / kChunkStrips] = flags;
  }
}

inline constexpr BlockKernel kAvxKernel = {AvxBlock, true, true};
#endif

#if defined(TORVEX_WASM_SIMD_BLOCK)
// The AVX kernel's work in WebAssembly's 128-bit lanes, two vectors of two
// strips a step: the same operations on the same doubles, the sums of the
// strips not flagged in doubles (Claim 6) and the flags as bits. The plain
// loops, vectorised by the compiler, carry the flags in the units and sum
// them in integers, which takes half as long again.
inline void WasmSimdBlock(const BlockArgs& args) {
  const v128_t radiusSquared = wasm_f64x2_splat(args.scaledRadiusSquared);
  const v128_t threshold = wasm_f64x2_splat(args.threshold);
  const v128_t shift = wasm_f64x2_splat(kRoundingShift);
  const v128_t step = wasm_f64x2_splat(4.0 * args.inverseUlp);
  const v128_t inverseUlp = wasm_f64x2_splat(args.inverseUlp);
  const v128_t first = wasm_f64x2_splat(args.firstStrip);
  v128_t low = wasm_f64x2_mul(wasm_f64x2_add(first, wasm_f64x2_make(0.0, 1.0)),
                              inverseUlp);
  v128_t high = wasm_f64x2_mul(wasm_f64x2_add(first, wasm_f64x2_make(2.0, 3.0)),
                               inverseUlp);
  // y/u, N and the flag of two strips; the flag where the distance is not
  // below the threshold, as the AVX kernel compares.
  struct Strips {
    v128_t shifted;
    v128_t kept;  // N where not flagged, else 0
    std::uint64_t flags;
  };
  const auto strips = [&](v128_t strip) {
    const v128_t rootUnits = wasm_f64x2_sqrt(
        wasm_f64x2_sub(radiusSquared, wasm_f64x2_mul(strip, strip)));
    const v128_t shifted = wasm_f64x2_add(rootUnits, shift);
    const v128_t nearest = wasm_f64x2_sub(shifted, shift);
    const v128_t flag = wasm_v128_not(wasm_f64x2_lt(
        wasm_f64x2_abs(wasm_f64x2_sub(rootUnits, nearest)), threshold));
    return Strips{shifted, wasm_v128_andnot(nearest, flag),
                  static_cast<std::uint64_t>(wasm_i64x2_bitmask(flag))};
  };
  for (std::int32_t start = 0; start < args.count; start += kChunkStrips) {
    const std::int32_t end = std::min(args.count, start + kChunkStrips);
    v128_t sumLow = wasm_f64x2_splat(0.0);
    v128_t sumHigh = wasm_f64x2_splat(0.0);
    std::uint64_t flags = 0;
    for (std::int32_t k = start; k < end; k += 4) {
      const Strips a = strips(low);
      const Strips b = strips(high);
      low = wasm_f64x2_add(low, step);
      high = wasm_f64x2_add(high, step);
      sumLow = wasm_f64x2_add(sumLow, a.kept);
      sumHigh = wasm_f64x2_add(sumHigh, b.kept);
      wasm_v128_store(args.units + k, a.shifted);
      wasm_v128_store(args.units + k + 2, b.shifted);
      flags |= (a.flags | b.flags << 2) << (k - start);
    }
    const v128_t sum = wasm_f64x2_add(sumLow, sumHigh);
    args.chunkUnits[start / kChunkStrips] = static_cast<std::uint64_t>(
        wasm_f64x2_extract_lane(sum, 0) + wasm_f64x2_extract_lane(sum, 1));
    args.chunkFlags[start / kChunkStrips] = flags;
  }
}

inline constexpr BlockKernel kWasmSimdKernel = {WasmSimdBlock, true, false};
#endif

inline BlockKernel FastestKernel() {
#if defined(TORVEX_AVX_BLOCK)
  static const BlockKernel kKernel =
      __builtin_cpu_supports("avx") ? kAvxKernel : kPortableKernel;
  return kKernel;
#elif defined(TORVEX_WASM_SIMD_BLOCK)
  return kWasmSimdKernel;
#else
  return kPortableKernel;
#endif
}

// The binade [2^F, 2^(F+1)) of the sum and what the blocks need of it.
struct Binade {
  std::uint64_t exponentBits = 0;
  double end = 0.0;         // 2^(F+1)
  double ulp = 0.0;         // u = 2^(F-52)
  double inverseUlp = 0.0;  // 2^(52-F)
  double rootSlack = 0.0;   // slack = r * 2^-53 / u, exact
  double threshold = 0.0;   // Claim 3

  Binade() = default;
  Binade(std::uint64_t bits, std::int32_t radius)
      : exponentBits(bits),
        end(std::bit_cast<double>(bits) * 2.0),
        ulp(std::bit_cast<double>(bits) * 0x1p-52),
        inverseUlp(1.0 / ulp),
        rootSlack(static_cast<double>(radius) * inverseUlp * 0x1p-53),
        // slack * (1 + 2^-11) is exact: r has at most 24 bits.
        threshold(0.5 - (kThresholdMargin + rootSlack * (1.0 + 0x1p-11))) {}
};

inline std::uint64_t ExponentBits(double value) {
  return std::bit_cast<std::uint64_t>(value) & kExponentMask;
}

// K of one strip from its extended root (Claim 4); nothing for a tie, whose
// K depends on the sum.
inline std::optional<std::uint64_t> ExactUnits(Extended radiusSquared,
                                               std::int32_t j,
                                               double inverseUlp) {
  const Extended root = Sqrt(radiusSquared - static_cast<Extended>(j) * j);
  const Extended gridSteps =
      NearestInteger(root * Extended{inverseUlp * 2048.0});
  const Extended units = gridSteps / 2048.0;
  const Extended rounded = NearestInteger(units);
  const Extended distance = units - rounded;
  if (distance == 0.5 || distance == -0.5) return std::nullopt;
  // rounded < 2^51: exact in double and in 64-bit integers.
  return static_cast<std::uint64_t>(static_cast<double>(rounded));
}

// The program's chain counts nothing. The tests' probe instantiates the
// chain with a type of its own whose kCounting is true, so the counting
// chain's code is named after the test support.
struct NoCounts {
  static constexpr bool kCounting = false;
};

// One chain: the running sum, the binade it lies in and the literal step.
// With Counts::kCounting the fallbacks are counted into FallbackCounts.
template <typename Counts>
class Chain {
 public:
  Chain(std::int32_t radius, BlockKernel kernel, FallbackCounts* counts)
      : radius_(radius),
        radiusSquared_(static_cast<Extended>(radius) * radius),
        // Exact: radius <= 2^24 (Claim 2).
        radiusSquaredDouble_(static_cast<double>(radius) * radius),
        kernel_(kernel),
        counts_(counts) {}

  double Sum() {
    // For radius 1 this first step is the whole chain (Claim 7).
    TakeLiteralStep(1);
    std::int32_t j = 2;
    // The last strip, j = radius, adds the root of 0 (Claim 7).
    while (j < radius_) {
      if (ExponentBits(sum_) != binade_.exponentBits) {
        binade_ = Binade(ExponentBits(sum_), radius_);
        scaledRadiusSquared_ =
            radiusSquaredDouble_ * binade_.inverseUlp * binade_.inverseUlp;
      }
      const std::int32_t count = BlockSize(j);
      if (count == 0) {
        TakeLiteralStep(j++);
        continue;
      }
      AddBlock(j, count);
      j += count;
    }
    return sum_;
  }

 private:
  // How many strips from j on go to the kernel: at most (D - 1) / b
  // (Claims 5 and 6), and 0 where the literal step is taken (Claim 7).
  std::int32_t BlockSize(std::int32_t j) const {
    if (binade_.rootSlack > kMaxRootSlack) return 0;
    const double firstRoot =
        std::sqrt(radiusSquaredDouble_ - static_cast<double>(j) * j);
    const std::uint64_t bound =
        NearestInteger(firstRoot * binade_.inverseUlp) + 1;
    // D, exact and at least 1: end - sum is a multiple of u no larger than
    // 2^F.
    const auto room =
        static_cast<std::uint64_t>((binade_.end - sum_) * binade_.inverseUlp);
    // The kernels take strips by fours; limit * bound < 2^11 * 2^51.
    const std::int32_t limit = std::min(kBlockStrips, radius_ - j);
    if (static_cast<std::uint64_t>(limit) * bound <= room - 1) {
      return limit & ~3;
    }
    return static_cast<std::int32_t>((room - 1) / bound) & ~3;
  }

  // Adds strips j .. j+count-1 (Claim 6).
  void AddBlock(std::int32_t j, std::int32_t count) {
    Count(&FallbackCounts::blocks);
    if (kernel_.avx) Count(&FallbackCounts::avxBlocks);
    kernel_.run({scaledRadiusSquared_, static_cast<double>(j), count,
                 binade_.inverseUlp, binade_.threshold, units_, chunkUnits_,
                 chunkFlags_});
    // Each strip adds K units to the sum (Claim 1), K a function of the strip
    // alone inside the block (Claim 6). Flagged strips get their K from the
    // extended root, in order; a tie takes the literal step once the strips
    // before it are in the sum.
    std::uint64_t pending = 0;  // units not yet in the sum
    const std::int32_t chunks = (count + kChunkStrips - 1) / kChunkStrips;
    for (std::int32_t chunk = 0; chunk < chunks; ++chunk) {
      const std::int32_t first = chunk * kChunkStrips;
      std::uint64_t rest = chunkUnits_[chunk];  // of the strips not flagged
      std::uint64_t flags = 0;
      if (kernel_.flagBits) {
        flags = chunkFlags_[chunk];
      } else if (rest >= kFlagMark) {
        const std::int32_t end = std::min(count, first + kChunkStrips);
        flags = FlaggedStrips(first, end);
        rest = SumOfUnits(first, end, flags);
      }
      std::int32_t from = first;  // the first strip of the chunk not counted
      for (; flags != 0; flags &= flags - 1) {
        const std::int32_t k = first + std::countr_zero(flags);
        const std::uint64_t before = SumOfUnits(from, k, 0);
        pending += before;
        rest -= before;
        from = k + 1;
        Count(&FallbackCounts::exactRoots);
        const std::optional<std::uint64_t> exact =
            ExactUnits(radiusSquared_, j + k, binade_.inverseUlp);
        if (exact.has_value()) {
          pending += *exact;
          continue;
        }
        Count(&FallbackCounts::ties);
        AddUnits(pending);
        pending = 0;
        TakeLiteralStep(j + k);
      }
      pending += rest;
    }
    AddUnits(pending);
  }

  // The flagged strips of first .. end-1, as bits from `first` on, found by
  // their marks.
  std::uint64_t FlaggedStrips(std::int32_t first, std::int32_t end) const {
    std::uint64_t flags = 0;
    for (std::int32_t k = first; k < end; ++k) {
      if (units_[k] - kRoundingShiftBits >= kFlagMark) {
        flags |= std::uint64_t{1} << (k - first);
      }
    }
    return flags;
  }

  // The sum of N over strips from .. to-1 but those whose bit (counted from
  // `from`) is set in `skip`.
  std::uint64_t SumOfUnits(std::int32_t from, std::int32_t to,
                           std::uint64_t skip) const {
    std::uint64_t sum = 0;
    for (std::int32_t k = from; k < to; ++k) {
      const std::uint64_t kept = ((skip >> (k - from)) & 1) - 1;  // 0 or ~0
      sum += (units_[k] - kRoundingShiftBits) & kept;
    }
    return sum;
  }

  void AddUnits(std::uint64_t units) {
    sum_ += static_cast<double>(units) * binade_.ulp;
  }

  void TakeLiteralStep(std::int32_t j) {
    sum_ = LiteralStep(radiusSquared_, j, sum_);
    Count(&FallbackCounts::literalSteps);
  }

  void Count(std::int64_t FallbackCounts::*field) {
    if constexpr (Counts::kCounting) ++(counts_->*field);
  }

  std::int32_t radius_;
  Extended radiusSquared_;
  double radiusSquaredDouble_;
  BlockKernel kernel_;
  FallbackCounts* counts_;
  double sum_ = 0.0;
  Binade binade_;
  double scaledRadiusSquared_ = 0.0;  // r*r / (u*u) for the binade
  std::uint64_t units_[kBlockStrips];
  std::uint64_t chunkUnits_[kBlockChunks];
  std::uint64_t chunkFlags_[kBlockChunks];
};

template <typename Counts>
double FastChain(std::int32_t radius, BlockKernel kernel,
                 FallbackCounts* counts) {
  if (radius < 1) return 0.0;
  if (radius > kLargestFastRadius) return LiteralChain(radius);  // Claim 7
  return Chain<Counts>(radius, kernel, counts).Sum();
}

}  // namespace torvex::strip_sum_blocks

#endif  // TORVEX_NUMERICS_STRIP_SUM_BLOCKS_H_
