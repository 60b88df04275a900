// The blend kernels of soft_blit.h: one pixel at a time in plain C++, four at a time with SSE2,
// eight with AVX2.

#include "platform/render/detail/soft_blit.h"

#include <cstddef>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define FH_BLIT_SSE2 1
#endif
#if defined(FH_BLIT_SSE2) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// The AVX2 functions rely on the gnu::target attribute and __builtin_cpu_supports, so they are
// built for GCC and Clang alone; other compilers stay with SSE2.
#define FH_BLIT_AVX2 1
#endif

namespace fh::detail {
namespace {

// RGBA bytes to an ARGB word.
inline uint32_t ToArgb(Color32 c) {
  return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

// Destination rows lie a surface's width apart, too far for the CPU's own prefetcher to follow, so
// each row of a picture would wait for memory in turn (most of a large scene's drawing time).
// Asking for rows some way ahead keeps several in flight at once.
// Eight rows measured best for pictures of 32 rows drawn all over a 1280x720 surface.
constexpr int kPrefetchRows = 8;

// Always inlined: GCC takes a function that only prefetches for one without effect and drops the
// call.
[[gnu::always_inline]] inline void PrefetchRow(const uint32_t* row, int width) {
  const char* p = reinterpret_cast<const char*>(row);
  const char* last = p + ptrdiff_t(width) * 4 - 1;
  // One request for each 64 bytes, the x86 cache line size; the second argument announces a write.
  for (; p < last; p += 64) __builtin_prefetch(p, 1);
  // A row may start in the middle of a cache line, and then the steps can miss its final line.
  // Eight bytes starting at offset 60 of a line end in the next one, which this request covers.
  __builtin_prefetch(last, 1);
}

[[gnu::always_inline]] inline void PrefetchAhead(const BlitArea& area, int y) {
  constexpr int ahead = kPrefetchRows;
  if (y == 0)
    for (int k = 0; k < ahead && k < area.height; ++k)
      PrefetchRow(area.dst + ptrdiff_t(k) * area.dstStride, area.width);
  else if (y + ahead - 1 < area.height)
    PrefetchRow(area.dst + ptrdiff_t(y + ahead - 1) * area.dstStride, area.width);
}

inline const Color32* SourceRow(const BlitArea& area, int y) {
  return area.src + ptrdiff_t(y) * area.srcStride;
}
inline uint32_t* DestinationRow(const BlitArea& area, int y) {
  return area.dst + ptrdiff_t(y) * area.dstStride;
}

//------------------------------------------------------------------------------------------------
// Portable kernels
//------------------------------------------------------------------------------------------------

// (c * a) >> 8 for two channels at once, one in bits 0-7 of `pair` and one in bits 16-23: neither
// product reaches the other's bits, and the mask drops what the upper one leaves below its place.
inline uint32_t ScalePair(uint32_t pair, uint32_t a) { return (pair * a >> 8) & 0x00ff00ffu; }

inline uint32_t BlendPixel(Color32 s, uint32_t d) {
  const uint32_t a = s.a, ia = 255 - a;
  // No channel's sum passes 255, so the pairs add without carries.
  const uint32_t rb = ScalePair(uint32_t(s.r) << 16 | s.b, a) + ScalePair(d & 0x00ff00ffu, ia);
  const uint32_t ag = ScalePair(0x00ff0000u | s.g, a) + ScalePair(d >> 8 & 0x00ff00ffu, ia);
  return ag << 8 | rb;
}

void BlendRowPortable(const Color32* src, uint32_t* dst, int n) {
  for (int i = 0; i < n; ++i) {
    const Color32 s = src[i];
    // Alpha 0 and 255 must bypass the mix, since its shift loses a step at both ends: a clear
    // pixel would turn a destination 255 into 255 * 255 >> 8 = 254, and an opaque one would do the
    // same to its own colour.
    if (s.a == 0) continue;
    dst[i] = s.a == 255 ? ToArgb(s) : BlendPixel(s, dst[i]);
  }
}

// Divides by 255 instead of shifting, so alpha 0 returns d unchanged and needs no special case.
// Every division truncates, and the SIMD versions divide in this same order to match bit for bit.
// Example for red: s.r 200, m.r 128, s.a 255, m.a 128, destination 100 gives a = 128, c = 100 *
// 128 / 255 = 50, plus 127 * 100 / 255 = 49, so 99.
inline uint32_t BlendModulatedPixel(Color32 s, uint32_t d, Color32 m) {
  const uint32_t a = uint32_t(s.a) * m.a / 255, ia = 255 - a;
  auto mix = [&](uint32_t sc, uint32_t mc, int shift) {
    const uint32_t c = (sc * mc / 255) * a / 255;
    return (c + ia * ((d >> shift) & 0xff) / 255) << shift;
  };
  return (a + ia * (d >> 24) / 255) << 24 | mix(s.r, m.r, 16) | mix(s.g, m.g, 8) | mix(s.b, m.b, 0);
}

void BlendModulatedRowPortable(const Color32* src, uint32_t* dst, int n, Color32 m) {
  for (int i = 0; i < n; ++i) dst[i] = BlendModulatedPixel(src[i], dst[i], m);
}

void CopyRowPortable(const Color32* src, uint32_t* dst, int n) {
  for (int i = 0; i < n; ++i) dst[i] = ToArgb(src[i]);
}

void BlendPortable(const BlitArea& area) {
  for (int y = 0; y < area.height; ++y) {
    PrefetchAhead(area, y);
    BlendRowPortable(SourceRow(area, y), DestinationRow(area, y), area.width);
  }
}

void BlendModulatedPortable(const BlitArea& area, Color32 m) {
  for (int y = 0; y < area.height; ++y) {
    PrefetchAhead(area, y);
    BlendModulatedRowPortable(SourceRow(area, y), DestinationRow(area, y), area.width, m);
  }
}

void CopyPortable(const BlitArea& area) {
  for (int y = 0; y < area.height; ++y) {
    PrefetchAhead(area, y);
    CopyRowPortable(SourceRow(area, y), DestinationRow(area, y), area.width);
  }
}

//------------------------------------------------------------------------------------------------
// SSE2 kernels: four pixels a step. A row of four or more ends with the step over its last four
// pixels, worked out from the destination as it was before the row's other steps and stored
// after them, where it may cover pixels they stored already with the same values; narrower
// rows go through the portable kernel, which gives the same result.
//------------------------------------------------------------------------------------------------

#ifdef FH_BLIT_SSE2

constexpr uint32_t kAlphaMask = 0xff000000u;

// Four RGBA pixels as ARGB words: R and B trade places.
inline __m128i SwapRB(__m128i p) {
  // A little-endian load reads the bytes R, G, B, A as the word 0xAABBGGRR, so alpha and green
  // already sit where ARGB wants them.
  const __m128i ag = _mm_and_si128(p, _mm_set1_epi32(int(0xff00ff00u)));
  const __m128i rb = _mm_and_si128(p, _mm_set1_epi32(0x00ff00ff));
  // Each shift pushes one of the two bytes out of the word and moves the other into place:
  // 0x80302010 becomes 0x80102030.
  return _mm_or_si128(ag, _mm_or_si128(_mm_slli_epi32(rb, 16), _mm_srli_epi32(rb, 16)));
}

// SDL's plain blend of four pixels with the same steps for each. Every channel sits in the high
// byte of a 16-bit lane of its own (blue and red of a pixel in one vector, green and alpha in
// another, as in the ARGB word) and is multiplied by the alpha (or 255 - alpha for the
// destination), keeping the high half of the product: (c * a) >> 8, SDL's rounding. The source's
// alpha lane holds 255, so that alpha blends as a channel of 255. An opaque source pixel weighs 256
// and its destination 0, a transparent one 0 and 256, which gives exactly the source or the
// destination pixel, as SDL takes them.
inline __m128i Blend4(__m128i rgba, __m128i d) {
  const __m128i zero = _mm_setzero_si128(), ff = _mm_set1_epi16(255), high = _mm_set1_epi16(int16_t(0xff00));
  const __m128i alpha = _mm_srli_epi32(rgba, 24);
  const __m128i a = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
  const __m128i sw = _mm_sub_epi16(a, _mm_cmpeq_epi16(a, ff));
  const __m128i dw = _mm_sub_epi16(_mm_xor_si128(a, ff), _mm_cmpeq_epi16(a, zero));
  const __m128i rb = _mm_slli_epi16(rgba, 8);
  const __m128i sbr = _mm_or_si128(_mm_slli_epi32(rb, 16), _mm_srli_epi32(rb, 16));
  const __m128i sga = _mm_or_si128(_mm_and_si128(rgba, high), _mm_set1_epi32(int(kAlphaMask)));
  const __m128i br = _mm_add_epi16(_mm_mulhi_epu16(sbr, sw), _mm_mulhi_epu16(_mm_slli_epi16(d, 8), dw));
  const __m128i ga = _mm_add_epi16(_mm_mulhi_epu16(sga, sw), _mm_mulhi_epu16(_mm_and_si128(d, high), dw));
  return _mm_or_si128(br, _mm_slli_epi16(ga, 8));
}

inline __m128i Load4(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void Store4(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Four pixels of which none, all or some are transparent or opaque. Sprites are mostly runs of
// clear margin and opaque middle, which this passes over without reading the destination.
inline void BlendOrSkip4(const Color32* src, uint32_t* dst) {
  const __m128i s = Load4(src), alpha = _mm_set1_epi32(int(kAlphaMask));
  const __m128i sa = _mm_and_si128(s, alpha);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, _mm_setzero_si128())) == 0xffff) return;
  Store4(dst, _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha)) == 0xffff ? SwapRB(s) : Blend4(s, Load4(dst)));
}

void BlendSse2(const BlitArea& area) {
  const int n = area.width;
  for (int y = 0; y < area.height; ++y) {
    const Color32* src = SourceRow(area, y);
    uint32_t* dst = DestinationRow(area, y);
    PrefetchAhead(area, y);
    if (n < 4) {
      BlendRowPortable(src, dst, n);
      continue;
    }
    const __m128i last = Blend4(Load4(src + n - 4), Load4(dst + n - 4));
    for (int i = 0; i + 4 < n; i += 4) BlendOrSkip4(src + i, dst + i);
    Store4(dst + n - 4, last);
  }
}

// Each pixel's alpha in all four of its lanes (two pixels of 16-bit lanes).
inline __m128i SpreadAlpha(__m128i p16) {
  // Unpacked ARGB words lie as B, G, R, A from the low lane up, so index 3 is alpha; the low
  // shuffle serves the first pixel and the high one the second.
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// x / 255 for 0 <= x <= 65025, exact.
inline __m128i Div255(__m128i x) {
  // The largest input still fits an unsigned 16-bit lane: 65025 + 1 + 254 = 65280, and 65280 >> 8
  // = 255. The shifts must be logical, as such values have the sign bit set.
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// The modulated blend on two pixels; `m` holds the channel modulations (255 in the alpha lanes),
// `ma` the alpha modulation in every lane.
inline __m128i BlendModulatedHalf(__m128i s16, __m128i d16, __m128i m, __m128i ma) {
  const __m128i a = Div255(_mm_mullo_epi16(SpreadAlpha(s16), ma));
  const __m128i s = _mm_or_si128(s16, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
  // In the alpha lanes s and m are both 255, so c comes out as a itself, the same alpha term as in
  // BlendModulatedPixel.
  const __m128i c = Div255(_mm_mullo_epi16(Div255(_mm_mullo_epi16(s, m)), a));
  const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
  // c is at most a and the other term at most 255 - a, so the sum stays within 255.
  return _mm_add_epi16(c, Div255(_mm_mullo_epi16(d16, ia)));
}

void BlendModulatedRowSse2(const Color32* src, uint32_t* dst, int n, Color32 mod) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i m = _mm_set_epi16(255, mod.r, mod.g, mod.b, 255, mod.r, mod.g, mod.b);
  const __m128i ma = _mm_set1_epi16(mod.a);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = SwapRB(Load4(src + i));
    const __m128i d = Load4(dst + i);
    const __m128i lo = BlendModulatedHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), m, ma);
    const __m128i hi = BlendModulatedHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), m, ma);
    Store4(dst + i, _mm_packus_epi16(lo, hi));
  }
  BlendModulatedRowPortable(src + i, dst + i, n - i, mod);
}

void BlendModulatedSse2(const BlitArea& area, Color32 m) {
  for (int y = 0; y < area.height; ++y) {
    PrefetchAhead(area, y);
    BlendModulatedRowSse2(SourceRow(area, y), DestinationRow(area, y), area.width, m);
  }
}

void CopySse2(const BlitArea& area) {
  const int n = area.width;
  for (int y = 0; y < area.height; ++y) {
    const Color32* src = SourceRow(area, y);
    uint32_t* dst = DestinationRow(area, y);
    PrefetchAhead(area, y);
    if (n < 4) {
      CopyRowPortable(src, dst, n);
      continue;
    }
    for (int i = 0; i + 4 < n; i += 4) Store4(dst + i, SwapRB(Load4(src + i)));
    Store4(dst + n - 4, SwapRB(Load4(src + n - 4)));
  }
}

#endif  // FH_BLIT_SSE2

//------------------------------------------------------------------------------------------------
// AVX2 kernels: the SSE2 ones eight pixels a step, for CPUs that have AVX2, chosen at run time.
// Rows narrower than eight pixels are loaded and stored through a mask.
//------------------------------------------------------------------------------------------------

#ifdef FH_BLIT_AVX2

#define FH_AVX2 [[gnu::target("avx2")]]

// RGBA pixels as ARGB words in one shuffle.
FH_AVX2 inline __m256i SwapRB8(__m256i p) {
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6,
                                         5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
  return _mm256_shuffle_epi8(p, order);
}

// Blend4, eight pixels at once; the shuffles put the source's channels and alpha in place.
FH_AVX2 inline __m256i Blend8(__m256i rgba, __m256i d) {
  const __m256i zero = _mm256_setzero_si256(), ff = _mm256_set1_epi16(255);
  const __m256i blueRed = _mm256_setr_epi8(-1, 2, -1, 0, -1, 6, -1, 4, -1, 10, -1, 8, -1, 14, -1, 12, -1, 2,
                                           -1, 0, -1, 6, -1, 4, -1, 10, -1, 8, -1, 14, -1, 12);
  const __m256i greenAlpha = _mm256_setr_epi8(-1, 1, -1, 3, -1, 5, -1, 7, -1, 9, -1, 11, -1, 13, -1, 15, -1,
                                              1, -1, 3, -1, 5, -1, 7, -1, 9, -1, 11, -1, 13, -1, 15);
  const __m256i alphas = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1,
                                          3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
  const __m256i a = _mm256_shuffle_epi8(rgba, alphas);
  const __m256i sw = _mm256_sub_epi16(a, _mm256_cmpeq_epi16(a, ff));
  const __m256i dw = _mm256_sub_epi16(_mm256_xor_si256(a, ff), _mm256_cmpeq_epi16(a, zero));
  const __m256i s = _mm256_or_si256(rgba, _mm256_set1_epi32(int(kAlphaMask)));
  const __m256i br = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_shuffle_epi8(s, blueRed), sw),
                                      _mm256_mulhi_epu16(_mm256_slli_epi16(d, 8), dw));
  const __m256i ga =
      _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_shuffle_epi8(s, greenAlpha), sw),
                       _mm256_mulhi_epu16(_mm256_and_si256(d, _mm256_set1_epi16(int16_t(0xff00))), dw));
  return _mm256_or_si256(br, _mm256_slli_epi16(ga, 8));
}

FH_AVX2 inline __m256i Load8(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
FH_AVX2 inline void Store8(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The first `n` of eight lanes.
FH_AVX2 inline __m256i FirstLanes(int n) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
FH_AVX2 inline __m256i LoadFirst(const void* p, __m256i lanes) {
  return _mm256_maskload_epi32(static_cast<const int*>(p), lanes);
}
FH_AVX2 inline void StoreFirst(uint32_t* p, __m256i lanes, __m256i v) {
  _mm256_maskstore_epi32(reinterpret_cast<int*>(p), lanes, v);
}

// BlendOrSkip4, eight pixels at once.
FH_AVX2 inline void BlendOrSkip8(const Color32* src, uint32_t* dst) {
  const __m256i s = Load8(src), alpha = _mm256_set1_epi32(int(kAlphaMask));
  // One test tells mixed groups, the most common, from the others.
  if (_mm256_testnzc_si256(s, alpha))
    Store8(dst, Blend8(s, Load8(dst)));
  else if (!_mm256_testz_si256(s, alpha))
    Store8(dst, SwapRB8(s));
}

FH_AVX2 void BlendAvx2(const BlitArea& area) {
  const int n = area.width;
  if (n < 8) {
    const __m256i lanes = FirstLanes(n);
    for (int y = 0; y < area.height; ++y) {
      uint32_t* dst = DestinationRow(area, y);
      StoreFirst(dst, lanes, Blend8(LoadFirst(SourceRow(area, y), lanes), LoadFirst(dst, lanes)));
    }
    return;
  }
  for (int y = 0; y < area.height; ++y) {
    const Color32* src = SourceRow(area, y);
    uint32_t* dst = DestinationRow(area, y);
    PrefetchAhead(area, y);
    const __m256i last = Blend8(Load8(src + n - 8), Load8(dst + n - 8));
    for (int i = 0; i + 8 < n; i += 8) BlendOrSkip8(src + i, dst + i);
    Store8(dst + n - 8, last);
  }
}

FH_AVX2 inline __m256i SpreadAlpha8(__m256i p16) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3)),
                                _MM_SHUFFLE(3, 3, 3, 3));
}

FH_AVX2 inline __m256i Div255x8(__m256i x) {
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

FH_AVX2 inline __m256i AlphaLanes8() {
  return _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
}

FH_AVX2 inline __m256i BlendModulatedHalf8(__m256i s16, __m256i d16, __m256i m, __m256i ma) {
  const __m256i a = Div255x8(_mm256_mullo_epi16(SpreadAlpha8(s16), ma));
  const __m256i s = _mm256_or_si256(s16, AlphaLanes8());
  const __m256i c = Div255x8(_mm256_mullo_epi16(Div255x8(_mm256_mullo_epi16(s, m)), a));
  const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return _mm256_add_epi16(c, Div255x8(_mm256_mullo_epi16(d16, ia)));
}

FH_AVX2 void BlendModulatedRowAvx2(const Color32* src, uint32_t* dst, int n, Color32 mod) {
  const __m256i zero = _mm256_setzero_si256();
  const short r = mod.r, g = mod.g, b = mod.b;
  const __m256i m = _mm256_set_epi16(255, r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b);
  const __m256i ma = _mm256_set1_epi16(mod.a);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = SwapRB8(Load8(src + i));
    const __m256i d = Load8(dst + i);
    const __m256i lo =
        BlendModulatedHalf8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), m, ma);
    const __m256i hi =
        BlendModulatedHalf8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), m, ma);
    Store8(dst + i, _mm256_packus_epi16(lo, hi));
  }
  BlendModulatedRowSse2(src + i, dst + i, n - i, mod);
}

FH_AVX2 void BlendModulatedAvx2(const BlitArea& area, Color32 m) {
  for (int y = 0; y < area.height; ++y) {
    PrefetchAhead(area, y);
    BlendModulatedRowAvx2(SourceRow(area, y), DestinationRow(area, y), area.width, m);
  }
}

FH_AVX2 void CopyAvx2(const BlitArea& area) {
  const int n = area.width;
  if (n < 8) {
    const __m256i lanes = FirstLanes(n);
    for (int y = 0; y < area.height; ++y)
      StoreFirst(DestinationRow(area, y), lanes, SwapRB8(LoadFirst(SourceRow(area, y), lanes)));
    return;
  }
  for (int y = 0; y < area.height; ++y) {
    const Color32* src = SourceRow(area, y);
    uint32_t* dst = DestinationRow(area, y);
    PrefetchAhead(area, y);
    for (int i = 0; i + 8 < n; i += 8) Store8(dst + i, SwapRB8(Load8(src + i)));
    Store8(dst + n - 8, SwapRB8(Load8(src + n - 8)));
  }
}

#undef FH_AVX2
#endif  // FH_BLIT_AVX2

// The kernels of one kind.
struct Kernels {
  void (*blend)(const BlitArea&);
  void (*modulated)(const BlitArea&, Color32);
  void (*modulatedRow)(const Color32*, uint32_t*, int, Color32);
  void (*copy)(const BlitArea&);
};

const Kernels& KernelsOf(BlitKernel kernel) {
  static constexpr Kernels kPortable{BlendPortable, BlendModulatedPortable, BlendModulatedRowPortable,
                                     CopyPortable};
#ifdef FH_BLIT_SSE2
  static constexpr Kernels kSse2{BlendSse2, BlendModulatedSse2, BlendModulatedRowSse2, CopySse2};
#else
  static constexpr Kernels kSse2 = kPortable;
#endif
#ifdef FH_BLIT_AVX2
  static constexpr Kernels kAvx2{BlendAvx2, BlendModulatedAvx2, BlendModulatedRowAvx2, CopyAvx2};
#else
  static constexpr Kernels kAvx2 = kSse2;
#endif
  switch (kernel == BlitKernel::Best ? BestBlitKernel() : kernel) {
    case BlitKernel::Avx2:
      return BestBlitKernel() == BlitKernel::Avx2 ? kAvx2 : kSse2;
    case BlitKernel::Sse2:
      return kSse2;
    default:
      return kPortable;
  }
}

}  // namespace

BlitKernel BestBlitKernel() {
#ifdef FH_BLIT_AVX2
  // The CPU is asked once, on the first call. SSE2 needs no such test, because the compiler
  // already assumes it for the whole build.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return BlitKernel::Avx2;
#endif
#ifdef FH_BLIT_SSE2
  return BlitKernel::Sse2;
#else
  return BlitKernel::Portable;
#endif
}

void BlendOver(const BlitArea& area, Color32 modulate, BlitKernel kernel) {
  if (area.width < 1 || area.height < 1) return;
  const Kernels& kernels = KernelsOf(kernel);
  if (modulate == Color32{255, 255, 255, 255})
    kernels.blend(area);
  else
    kernels.modulated(area, modulate);
}

void BlendModulatedRow(const Color32* src, uint32_t* dst, int n, Color32 modulate, BlitKernel kernel) {
  KernelsOf(kernel).modulatedRow(src, dst, n, modulate);
}

void CopyOver(const BlitArea& area, BlitKernel kernel) {
  if (area.width < 1 || area.height < 1) return;
  KernelsOf(kernel).copy(area);
}

}  // namespace fh::detail
