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
#define FH_BLIT_AVX2 1
#endif

namespace fh::detail {
namespace {

constexpr uint32_t kAlphaMask = 0xff000000u;

// RGBA bytes to an ARGB word.
inline uint32_t ToArgb(Color32 c) {
  return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

//------------------------------------------------------------------------------------------------
// Portable kernels
//------------------------------------------------------------------------------------------------

inline uint32_t BlendPixel(Color32 s, uint32_t d) {
  const uint32_t a = s.a, ia = 255 - a;
  auto mix = [&](uint32_t sc, int shift) {
    return ((sc * a >> 8) + (((d >> shift) & 0xff) * ia >> 8)) << shift;
  };
  return mix(255, 24) | mix(s.r, 16) | mix(s.g, 8) | mix(s.b, 0);
}

void BlendRowPortable(const Color32* src, uint32_t* dst, int n) {
  for (int i = 0; i < n; ++i) {
    const Color32 s = src[i];
    if (s.a == 0) continue;
    dst[i] = s.a == 255 ? ToArgb(s) : BlendPixel(s, dst[i]);
  }
}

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

//------------------------------------------------------------------------------------------------
// SSE2 kernels: four pixels a step, each channel in a 16-bit lane; the row's last 0-3 pixels go
// through the portable kernel, which gives the same result.
//------------------------------------------------------------------------------------------------

#ifdef FH_BLIT_SSE2

// Four RGBA pixels as ARGB words: R and B trade places.
inline __m128i SwapRB(__m128i p) {
  const __m128i ag = _mm_and_si128(p, _mm_set1_epi32(int(0xff00ff00u)));
  const __m128i rb = _mm_and_si128(p, _mm_set1_epi32(0x00ff00ff));
  return _mm_or_si128(ag, _mm_or_si128(_mm_slli_epi32(rb, 16), _mm_srli_epi32(rb, 16)));
}

// Each pixel's alpha in all four of its lanes (two pixels of 16-bit lanes).
inline __m128i SpreadAlpha(__m128i p16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// x / 255 for 0 <= x <= 65025, exact.
inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// (s * a >> 8) + (d * (255 - a) >> 8) on two pixels; the alpha lane blends a source of 255.
inline __m128i BlendHalf(__m128i s16, __m128i d16) {
  const __m128i a = SpreadAlpha(s16);
  const __m128i s = _mm_or_si128(s16, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
  const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, a), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, ia), 8));
}

void BlendRowSse2(const Color32* src, uint32_t* dst, int n) {
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int(kAlphaMask));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = SwapRB(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    const __m128i sa = _mm_and_si128(s, alpha);
    const __m128i opaque = _mm_cmpeq_epi32(sa, alpha), clear = _mm_cmpeq_epi32(sa, zero);
    const int opaqueBits = _mm_movemask_epi8(opaque), clearBits = _mm_movemask_epi8(clear);
    __m128i* out = reinterpret_cast<__m128i*>(dst + i);
    if (clearBits == 0xffff) continue;
    if (opaqueBits == 0xffff) {
      _mm_storeu_si128(out, s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(out);
    const __m128i lo = BlendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = BlendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i r = _mm_packus_epi16(lo, hi);
    r = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, r));
    r = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
    _mm_storeu_si128(out, r);
  }
  BlendRowPortable(src + i, dst + i, n - i);
}

// The modulated blend on two pixels; `m` holds the channel modulations (255 in the alpha lanes),
// `ma` the alpha modulation in every lane.
inline __m128i BlendModulatedHalf(__m128i s16, __m128i d16, __m128i m, __m128i ma) {
  const __m128i a = Div255(_mm_mullo_epi16(SpreadAlpha(s16), ma));
  const __m128i s = _mm_or_si128(s16, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
  const __m128i c = Div255(_mm_mullo_epi16(Div255(_mm_mullo_epi16(s, m)), a));
  const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(c, Div255(_mm_mullo_epi16(d16, ia)));
}

void BlendModulatedRowSse2(const Color32* src, uint32_t* dst, int n, Color32 mod) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i m = _mm_set_epi16(255, mod.r, mod.g, mod.b, 255, mod.r, mod.g, mod.b);
  const __m128i ma = _mm_set1_epi16(mod.a);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = SwapRB(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    __m128i* out = reinterpret_cast<__m128i*>(dst + i);
    const __m128i d = _mm_loadu_si128(out);
    const __m128i lo = BlendModulatedHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), m, ma);
    const __m128i hi = BlendModulatedHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), m, ma);
    _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
  }
  BlendModulatedRowPortable(src + i, dst + i, n - i, mod);
}

void CopyRowSse2(const Color32* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                     SwapRB(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))));
  CopyRowPortable(src + i, dst + i, n - i);
}

#endif  // FH_BLIT_SSE2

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
  for (; p < last; p += 64) __builtin_prefetch(p, 1);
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

//------------------------------------------------------------------------------------------------
// AVX2 kernels: the SSE2 ones eight pixels a step (each 128-bit half as SSE2 does it), for CPUs
// that have AVX2, chosen at run time; the row's last 0-7 pixels go through the SSE2 kernel.
//------------------------------------------------------------------------------------------------

#ifdef FH_BLIT_AVX2

#define FH_AVX2 [[gnu::target("avx2")]]

FH_AVX2 inline __m256i SwapRB8(__m256i p) {
  const __m256i ag = _mm256_and_si256(p, _mm256_set1_epi32(int(0xff00ff00u)));
  const __m256i rb = _mm256_and_si256(p, _mm256_set1_epi32(0x00ff00ff));
  return _mm256_or_si256(ag, _mm256_or_si256(_mm256_slli_epi32(rb, 16), _mm256_srli_epi32(rb, 16)));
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

FH_AVX2 inline __m256i BlendHalf8(__m256i s16, __m256i d16) {
  const __m256i a = SpreadAlpha8(s16);
  const __m256i s = _mm256_or_si256(s16, AlphaLanes8());
  const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, a), 8),
                          _mm256_srli_epi16(_mm256_mullo_epi16(d16, ia), 8));
}

FH_AVX2 void BlendRowAvx2(const Color32* src, uint32_t* dst, int n) {
  const __m256i zero = _mm256_setzero_si256(), alpha = _mm256_set1_epi32(int(kAlphaMask));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = SwapRB8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
    const __m256i sa = _mm256_and_si256(s, alpha);
    const __m256i opaque = _mm256_cmpeq_epi32(sa, alpha), clear = _mm256_cmpeq_epi32(sa, zero);
    __m256i* out = reinterpret_cast<__m256i*>(dst + i);
    if (_mm256_movemask_epi8(clear) == -1) continue;
    if (_mm256_movemask_epi8(opaque) == -1) {
      _mm256_storeu_si256(out, s);
      continue;
    }
    const __m256i d = _mm256_loadu_si256(out);
    const __m256i lo = BlendHalf8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    const __m256i hi = BlendHalf8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    __m256i r = _mm256_packus_epi16(lo, hi);
    r = _mm256_blendv_epi8(r, s, opaque);
    r = _mm256_blendv_epi8(r, d, clear);
    _mm256_storeu_si256(out, r);
  }
  BlendRowSse2(src + i, dst + i, n - i);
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
    const __m256i s = SwapRB8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
    __m256i* out = reinterpret_cast<__m256i*>(dst + i);
    const __m256i d = _mm256_loadu_si256(out);
    const __m256i lo =
        BlendModulatedHalf8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), m, ma);
    const __m256i hi =
        BlendModulatedHalf8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), m, ma);
    _mm256_storeu_si256(out, _mm256_packus_epi16(lo, hi));
  }
  BlendModulatedRowSse2(src + i, dst + i, n - i, mod);
}

FH_AVX2 void CopyRowAvx2(const Color32* src, uint32_t* dst, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                        SwapRB8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i))));
  CopyRowSse2(src + i, dst + i, n - i);
}

#undef FH_AVX2
#endif  // FH_BLIT_AVX2

// The row kernels of one kind.
struct Rows {
  void (*blend)(const Color32*, uint32_t*, int);
  void (*modulated)(const Color32*, uint32_t*, int, Color32);
  void (*copy)(const Color32*, uint32_t*, int);
};

const Rows& RowsOf(BlitKernel kernel) {
  static constexpr Rows kPortable{BlendRowPortable, BlendModulatedRowPortable, CopyRowPortable};
#ifdef FH_BLIT_SSE2
  static constexpr Rows kSse2{BlendRowSse2, BlendModulatedRowSse2, CopyRowSse2};
#else
  static constexpr Rows kSse2 = kPortable;
#endif
#ifdef FH_BLIT_AVX2
  static constexpr Rows kAvx2{BlendRowAvx2, BlendModulatedRowAvx2, CopyRowAvx2};
#else
  static constexpr Rows kAvx2 = kSse2;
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
  const Rows& rows = RowsOf(kernel);
  const bool plain = modulate == Color32{255, 255, 255, 255};
  for (int y = 0; y < area.height; ++y) {
    const Color32* src = area.src + ptrdiff_t(y) * area.srcStride;
    uint32_t* dst = area.dst + ptrdiff_t(y) * area.dstStride;
    PrefetchAhead(area, y);
    if (plain)
      rows.blend(src, dst, area.width);
    else
      rows.modulated(src, dst, area.width, modulate);
  }
}

void BlendModulatedRow(const Color32* src, uint32_t* dst, int n, Color32 modulate, BlitKernel kernel) {
  RowsOf(kernel).modulated(src, dst, n, modulate);
}

void CopyOver(const BlitArea& area, BlitKernel kernel) {
  const Rows& rows = RowsOf(kernel);
  for (int y = 0; y < area.height; ++y) {
    PrefetchAhead(area, y);
    rows.copy(area.src + ptrdiff_t(y) * area.srcStride, area.dst + ptrdiff_t(y) * area.dstStride, area.width);
  }
}

}  // namespace fh::detail
