#include "runtime/PixelOps.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>


namespace runtime {
namespace {

// unpremultiplied[a][c] = round(c * 255 / a), for c <= a.
const std::array<std::array<std::uint8_t, 256>, 256>& unpremultiplyTable() {
  static const auto table = [] {
    std::array<std::array<std::uint8_t, 256>, 256> t{};
    for (int a = 1; a < 256; ++a)
      for (int c = 0; c < 256; ++c) t[a][c] = static_cast<std::uint8_t>(std::min(255, (c * 255 + a / 2) / a));
    return t;
  }();
  return table;
}

inline std::uint8_t mulDiv255(int c, int a) {
  int t = c * a + 128;
  return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

inline int clamp255(double v) {
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<int>(v + 0.5);
}

struct Channels {
  int a, r, g, b;
};

inline Channels unpack(std::uint32_t px, bool hasAlpha) {
  int a = hasAlpha ? static_cast<int>(px >> 24) : 255;
  int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
  if (a == 0) return {0, 0, 0, 0};
  if (a < 255) {
    const auto& t = unpremultiplyTable()[a];
    r = t[r];
    g = t[g];
    b = t[b];
  }
  return {a, r, g, b};
}

inline std::uint32_t pack(Channels c, bool hasAlpha) {
  if (!hasAlpha) c.a = 255;
  if (c.a < 255) {
    c.r = mulDiv255(c.r, c.a);
    c.g = mulDiv255(c.g, c.a);
    c.b = mulDiv255(c.b, c.a);
  }
  return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
         (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
}

bool isImage(cairo_surface_t* s) {
  return s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
         cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE &&
         (cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32 ||
          cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24);
}

bool hasAlpha(cairo_surface_t* s) { return cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32; }

std::uint32_t* row(cairo_surface_t* s, int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
}

}  // namespace

std::uint32_t PixelOps::premultiply(std::uint32_t argb) {
  return pack({static_cast<int>(argb >> 24), static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
               static_cast<int>(argb & 0xFF)},
              true);
}

std::uint32_t PixelOps::readPixel(cairo_surface_t* s, int x, int y) {
  if (!isImage(s)) return 0;
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s)) return 0;
  cairo_surface_flush(s);
  Channels c = unpack(row(s, y)[x], hasAlpha(s));
  return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
         (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
}

void PixelOps::fill(cairo_surface_t* s, const Rectangle& r, std::uint32_t argb) {
  if (!isImage(s)) return;
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int x0 = std::max(0, static_cast<int>(std::floor(r.x))), y0 = std::max(0, static_cast<int>(std::floor(r.y)));
  int x1 = std::min(w, static_cast<int>(std::ceil(r.right()))), y1 = std::min(h, static_cast<int>(std::ceil(r.bottom())));
  bool alpha = hasAlpha(s);
  Channels c{static_cast<int>(argb >> 24), static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
             static_cast<int>(argb & 0xFF)};
  if (c.a == 0 && alpha) c = {0, 0, 0, 0};
  std::uint32_t px = pack(c, alpha);
  for (int y = y0; y < y1; ++y) std::fill(row(s, y) + x0, row(s, y) + std::max(x0, x1), px);
  cairo_surface_mark_dirty(s);
}

void PixelOps::applyColorTransform(cairo_surface_t* s, const ColorTransform& ct) {
  if (!isImage(s) || ct.isIdentity()) return;
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  bool alpha = hasAlpha(s);
  // Per-channel lookup tables: the transform is affine on each channel.
  std::array<std::uint8_t, 256> lr, lg, lb, la;
  for (int v = 0; v < 256; ++v) {
    lr[v] = static_cast<std::uint8_t>(clamp255(v * ct.redMultiplier + ct.redOffset));
    lg[v] = static_cast<std::uint8_t>(clamp255(v * ct.greenMultiplier + ct.greenOffset));
    lb[v] = static_cast<std::uint8_t>(clamp255(v * ct.blueMultiplier + ct.blueOffset));
    la[v] = static_cast<std::uint8_t>(clamp255(v * ct.alphaMultiplier + ct.alphaOffset));
  }
  bool raisesAlpha = ct.alphaOffset > 0;
  for (int y = 0; y < h; ++y) {
    std::uint32_t* p = row(s, y);
    for (int x = 0; x < w; ++x) {
      if (p[x] == 0 && !raisesAlpha) continue;
      Channels c = unpack(p[x], alpha);
      p[x] = pack({la[c.a], lr[c.r], lg[c.g], lb[c.b]}, alpha);
    }
  }
  cairo_surface_mark_dirty(s);
}

void PixelOps::applyColorMatrix(cairo_surface_t* src, const Rectangle& srcRect, cairo_surface_t* dst, Point dest,
                                const ColorMatrixFilter& f) {
  if (!isImage(src) || !isImage(dst)) return;
  cairo_surface_flush(src);
  cairo_surface_flush(dst);
  int sx = static_cast<int>(std::floor(srcRect.x)), sy = static_cast<int>(std::floor(srcRect.y));
  int w = static_cast<int>(std::ceil(srcRect.width)), h = static_cast<int>(std::ceil(srcRect.height));
  int dx = static_cast<int>(std::floor(dest.x)), dy = static_cast<int>(std::floor(dest.y));
  // Clip to the source.
  if (sx < 0) { w += sx; dx -= sx; sx = 0; }
  if (sy < 0) { h += sy; dy -= sy; sy = 0; }
  w = std::min(w, cairo_image_surface_get_width(src) - sx);
  h = std::min(h, cairo_image_surface_get_height(src) - sy);
  // Clip to the destination.
  if (dx < 0) { w += dx; sx -= dx; dx = 0; }
  if (dy < 0) { h += dy; sy -= dy; dy = 0; }
  w = std::min(w, cairo_image_surface_get_width(dst) - dx);
  h = std::min(h, cairo_image_surface_get_height(dst) - dy);
  if (w <= 0 || h <= 0) return;
  bool sa = hasAlpha(src), da = hasAlpha(dst);
  float m[20];
  for (int i = 0; i < 20; ++i) m[i] = static_cast<float>(f.matrix[i]);
  // Each output pixel reads only its own input pixel: in place needs no copy unless the two
  // rectangles are offset against each other.
  std::vector<std::vector<std::uint32_t>> rows;
  bool copy = src == dst && (sx != dx || sy != dy);
  if (copy) {
    rows.resize(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) rows[y].assign(row(src, sy + y) + sx, row(src, sy + y) + sx + w);
  }
  auto clampf = [](float v) { return v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(v + 0.5f); };
  // Flat artwork repeats colours: the last result is reused for the same input.
  std::uint32_t lastIn = 0, lastOut = 0;
  bool haveLast = false;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* in = copy ? rows[y].data() : row(src, sy + y) + sx;
    std::uint32_t* out = row(dst, dy + y) + dx;
    for (int x = 0; x < w; ++x) {
      std::uint32_t px = in[x];
      if (haveLast && px == lastIn) {
        out[x] = lastOut;
        continue;
      }
      Channels c = unpack(px, sa);
      float r = static_cast<float>(c.r), g = static_cast<float>(c.g), b = static_cast<float>(c.b),
            a = static_cast<float>(c.a);
      Channels o{clampf(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19]),
                 clampf(m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4]),
                 clampf(m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9]),
                 clampf(m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14])};
      if (o.a == 0 && da) o = {0, 0, 0, 0};
      lastIn = px;
      lastOut = out[x] = pack(o, da);
      haveLast = true;
    }
  }
  cairo_surface_mark_dirty(dst);
}

namespace {

// Source over destination for premultiplied pixels, rounded as the compositor under cairo
// rounds: each destination channel times (255 - source alpha) / 255, rounded, plus the source
// channel, saturated.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 0xFF) return s;
  if (s == 0) return d;
  const int ia = 255 - static_cast<int>(a);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    int c = static_cast<int>((s >> shift) & 0xFF) + mulDiv255(static_cast<int>((d >> shift) & 0xFF), ia);
    out |= static_cast<std::uint32_t>(std::min(c, 255)) << shift;
  }
  return out;
}

#if defined(__x86_64__) || defined(__i386__)
#define RQ_X86_SIMD
#include <immintrin.h>

// Four pixels of source over destination at once, rounded as over() rounds.
inline __m128i over4(__m128i src, __m128i dst) {
  const __m128i zero = _mm_setzero_si128(), lowBytes = _mm_set1_epi16(0xFF), half = _mm_set1_epi16(0x80),
                by257 = _mm_set1_epi16(0x101);
  __m128i sLo = _mm_unpacklo_epi8(src, zero), sHi = _mm_unpackhi_epi8(src, zero);
  __m128i iaLo = _mm_xor_si128(_mm_shufflehi_epi16(_mm_shufflelo_epi16(sLo, 0xFF), 0xFF), lowBytes);
  __m128i iaHi = _mm_xor_si128(_mm_shufflehi_epi16(_mm_shufflelo_epi16(sHi, 0xFF), 0xFF), lowBytes);
  __m128i dLo = _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), iaLo), half), by257);
  __m128i dHi = _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), iaHi), half), by257);
  return _mm_adds_epu8(src, _mm_packus_epi16(dLo, dHi));
}

// Runs of opaque source pixels are stored, runs of transparent ones skipped.
void overRowSse2(std::uint32_t* d, const std::uint32_t* s, int n) {
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(src, alphaBits), alphaBits)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), src);
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(src, _mm_setzero_si128())) != 0xFFFF) {
      __m128i* at = reinterpret_cast<__m128i*>(d + i);
      _mm_storeu_si128(at, over4(src, _mm_loadu_si128(at)));
    }
  }
  for (; i < n; ++i) d[i] = over(s[i], d[i]);
}

// The same eight pixels at a time; the last few through a lane mask.
__attribute__((target("avx2"))) inline __m256i over8(__m256i src, __m256i dst) {
  const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(0x80), by257 = _mm256_set1_epi16(0x101);
  // 255 - each pixel's alpha, spread over the four 16-bit words of that pixel's channels: pixels
  // 0 and 1 of each 128-bit lane for the low half, 2 and 3 for the high.
  const __m256i spreadLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3,
                                            -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i spreadHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1,
                                            11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  const __m256i inverse = _mm256_xor_si256(src, _mm256_set1_epi32(-1));
  __m256i iaLo = _mm256_shuffle_epi8(inverse, spreadLo), iaHi = _mm256_shuffle_epi8(inverse, spreadHi);
  __m256i dLo =
      _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), iaLo), half), by257);
  __m256i dHi =
      _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), iaHi), half), by257);
  return _mm256_adds_epu8(src, _mm256_packus_epi16(dLo, dHi));
}

__attribute__((target("avx2"))) void overRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n) {
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    __m256i* at = reinterpret_cast<__m256i*>(d + i);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(src, alphaBits), alphaBits)) == -1) {
      _mm256_storeu_si256(at, src);
    } else if (!_mm256_testz_si256(src, src)) {
      _mm256_storeu_si256(at, over8(src, _mm256_loadu_si256(at)));
    }
  }
  if (i < n) {
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    int* at = reinterpret_cast<int*>(d + i);
    __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(s + i), lanes);
    _mm256_maskstore_epi32(at, lanes, over8(src, _mm256_maskload_epi32(at, lanes)));
  }
}

void blendRowSse2(std::uint32_t* d, const std::uint32_t* s, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(d + i);
    _mm_storeu_si128(at, over4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), _mm_loadu_si128(at)));
  }
  for (; i < n; ++i) d[i] = over(s[i], d[i]);
}

// Eight or more pixels end with the row's last eight, blended from what was there before.
__attribute__((target("avx2"))) void blendRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n) {
  if (n < 8) {
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    int* at = reinterpret_cast<int*>(d);
    __m256i src = _mm256_maskload_epi32(reinterpret_cast<const int*>(s), lanes);
    _mm256_maskstore_epi32(at, lanes, over8(src, _mm256_maskload_epi32(at, lanes)));
    return;
  }
  __m256i* lastAt = reinterpret_cast<__m256i*>(d + n - 8);
  const __m256i last =
      over8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 8)), _mm256_loadu_si256(lastAt));
  for (int i = 0; i + 8 < n; i += 8) {
    __m256i* at = reinterpret_cast<__m256i*>(d + i);
    _mm256_storeu_si256(at, over8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)), _mm256_loadu_si256(at)));
  }
  _mm256_storeu_si256(lastAt, last);
}
#endif

using RowFunction = void (*)(std::uint32_t*, const std::uint32_t*, int);

// The widest the processor runs, chosen once.
RowFunction overRow() {
#ifdef RQ_X86_SIMD
  static const RowFunction chosen = __builtin_cpu_supports("avx2") ? overRowAvx2 : overRowSse2;
  return chosen;
#else
  return [](std::uint32_t* d, const std::uint32_t* s, int n) {
    for (int i = 0; i < n; ++i) d[i] = over(s[i], d[i]);
  };
#endif
}

// Pixels without alpha copied as opaque.
void opaqueRowPlain(std::uint32_t* d, const std::uint32_t* s, int n) {
  int i = 0;
#ifdef RQ_X86_SIMD
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 8 <= n; i += 8) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(a, alphaBits));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), _mm_or_si128(b, alphaBits));
  }
#endif
  for (; i < n; ++i) d[i] = s[i] | 0xFF000000u;
}

#ifdef RQ_X86_SIMD
// Sixteen pixels at a time.
__attribute__((target("avx2"))) void opaqueRowAvx2(std::uint32_t* d, const std::uint32_t* s, int n) {
  const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_or_si256(a, alphaBits));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8), _mm256_or_si256(b, alphaBits));
  }
  opaqueRowPlain(d + i, s + i, n - i);
}
#endif

RowFunction opaqueRow() {
#ifdef RQ_X86_SIMD
  static const RowFunction chosen = __builtin_cpu_supports("avx2") ? opaqueRowAvx2 : opaqueRowPlain;
  return chosen;
#else
  return opaqueRowPlain;
#endif
}

bool whole(double v) { return v == std::floor(v) && std::fabs(v) < 1e9; }

// Source over destination of a whole row, no pixel sorted: exact for opaque and clear ones too.
RowFunction blendRow() {
#ifdef RQ_X86_SIMD
  static const RowFunction chosen = __builtin_cpu_supports("avx2") ? blendRowAvx2 : blendRowSse2;
  return chosen;
#else
  return overRow();
#endif
}

// Whole pixels [x0, x1) x [y0, y1).
struct IntBox {
  long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const IntBox&) const = default;
  IntBox meet(const IntBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
};

// The pixels of `dst` within `area` (whole px, checked by the caller).
IntBox within(cairo_surface_t* dst, const Rectangle& area) {
  const IntBox target{0, 0, cairo_image_surface_get_width(dst), cairo_image_surface_get_height(dst)};
  const long long ax = static_cast<long long>(area.x), ay = static_cast<long long>(area.y);
  return target.meet({ax, ay, ax + static_cast<long long>(area.width), ay + static_cast<long long>(area.height)});
}

// Where a source of sw x sh placed at (x, y) meets `area` and `dst`, in px of dst.
bool place(cairo_surface_t* dst, int sw, int sh, int x, int y, const Rectangle& area, IntBox& span) {
  if (!isImage(dst) || !hasAlpha(dst)) return false;
  if (!whole(area.x) || !whole(area.y) || !whole(area.width) || !whole(area.height)) return false;
  span = within(dst, area).meet({x, y, static_cast<long long>(x) + sw, static_cast<long long>(y) + sh});
  return true;
}

// Source over `dst` of the source's rows, clipped to `area` and both surfaces.
bool drawRows(cairo_surface_t* dst, const unsigned char* src, int sw, int sh, std::ptrdiff_t sStride, bool alpha,
              int x, int y, const Rectangle& area) {
  IntBox span;
  if (!place(dst, sw, sh, x, y, area, span)) return false;
  if (span.empty()) return true;
  cairo_surface_flush(dst);
  const int n = static_cast<int>(span.x1 - span.x0);
  const std::ptrdiff_t dStride = cairo_image_surface_get_stride(dst);
  unsigned char* dRow = cairo_image_surface_get_data(dst) + span.y0 * dStride + span.x0 * 4;
  const unsigned char* sRow = src + (span.y0 - y) * sStride + (span.x0 - x) * 4;
  const RowFunction drawRow = alpha ? overRow() : opaqueRow();
  for (long long r = span.y0; r < span.y1; ++r, dRow += dStride, sRow += sStride)
    drawRow(reinterpret_cast<std::uint32_t*>(dRow), reinterpret_cast<const std::uint32_t*>(sRow), n);
  cairo_surface_mark_dirty(dst);
  return true;
}

}  // namespace

bool PixelOps::drawOver(cairo_surface_t* dst, cairo_surface_t* src, int x, int y, const Rectangle& area) {
  if (dst == src || !isImage(src)) return false;
  cairo_surface_flush(src);
  return drawRows(dst, cairo_image_surface_get_data(src), cairo_image_surface_get_width(src),
                  cairo_image_surface_get_height(src), cairo_image_surface_get_stride(src), hasAlpha(src), x, y, area);
}

bool PixelOps::clearUnder(cairo_surface_t* dst, cairo_surface_t* src, int x, int y) {
  if (!isImage(dst) || !isImage(src)) return false;
  cairo_surface_flush(dst);
  cairo_surface_flush(src);
  const int dw = cairo_image_surface_get_width(dst), dh = cairo_image_surface_get_height(dst);
  const int sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
  const bool opaque = !hasAlpha(src);
  for (int sy = std::max(0, -y); sy < sh && y + sy < dh; ++sy) {
    const std::uint32_t* s = row(src, sy);
    const std::uint32_t* d = row(dst, y + sy);
    for (int sx = std::max(0, -x); sx < sw && x + sx < dw; ++sx)
      if ((opaque || s[sx] != 0) && d[x + sx] != 0) return false;
  }
  return true;
}

namespace {
// A clear or opaque stretch shorter than this is blended with the pixels around it: as exact,
// and cheaper than a run of its own.
constexpr int kShortestRun = 8;
}  // namespace

PixelRuns::PixelRuns(const std::uint32_t* pixels, int width, int height, std::ptrdiff_t stride)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
  rowAt_.reserve(static_cast<std::size_t>(height_) + 1);
  rowAt_.push_back(0);
  auto kindOf = [](std::uint32_t px) { return px == 0 ? Clear : (px >> 24) == 0xFF ? Opaque : Blended; };
  // True when the four pixels at p are all of one kind.
  auto fourOf = [](const std::uint32_t* p, std::uint32_t kind) {
#ifdef RQ_X86_SIMD
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                  alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_setzero_si128()));
    const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, alphaBits), alphaBits));
    return kind == Clear ? clear == 0xFFFF : kind == Opaque ? opaque == 0xFFFF : (clear | opaque) == 0;
#else
    (void)p;
    (void)kind;
    return false;
#endif
  };
  for (int y = 0; y < height_; ++y) {
    const auto* p = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(pixels) + y * stride);
    const std::size_t first = runs_.size();
    auto add = [&](std::uint32_t kind, std::uint32_t length) {
      if (runs_.size() > first && (runs_.back() & 3) == kind) {
        runs_.back() += length << 2;
      } else {
        runs_.push_back(length << 2 | kind);
      }
    };
    for (int x = 0; x < width_;) {
      const std::uint32_t kind = kindOf(p[x]);
      int end = x + 1;
      while (end + 4 <= width_ && fourOf(p + end, kind)) end += 4;
      while (end < width_ && kindOf(p[end]) == kind) ++end;
      add(kind != Blended && end - x < kShortestRun ? Blended : kind, static_cast<std::uint32_t>(end - x));
      x = end;
    }
    rowAt_.push_back(static_cast<std::uint32_t>(runs_.size()));
  }
}

bool PixelOps::drawOver(cairo_surface_t* dst, const std::uint32_t* pixels, std::ptrdiff_t stride, const PixelRuns& runs,
                        int x, int y, const Rectangle& area) {
  IntBox span;
  if (!place(dst, runs.width(), runs.height(), x, y, area, span)) return false;
  if (span.empty()) return true;
  cairo_surface_flush(dst);
  const std::ptrdiff_t dStride = cairo_image_surface_get_stride(dst);
  // The columns drawn, in the source's own.
  const std::uint32_t from = static_cast<std::uint32_t>(span.x0 - x), to = static_cast<std::uint32_t>(span.x1 - x);
  const RowFunction blend = blendRow();
  const std::uint32_t* const runsOf = runs.runs_.data();
  const std::uint32_t* const rowAt = runs.rowAt_.data();
  const bool wholeRows = from == 0 && to == static_cast<std::uint32_t>(runs.width());
  unsigned char* dRow = cairo_image_surface_get_data(dst) + span.y0 * dStride + span.x0 * 4;
  for (long long r = span.y0; r < span.y1; ++r, dRow += dStride) {
    const std::size_t sy = static_cast<std::size_t>(r - y);
    const auto* s = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(pixels) +
                                                           static_cast<std::ptrdiff_t>(sy) * stride);
    auto* d = reinterpret_cast<std::uint32_t*>(dRow);
    const std::uint32_t* run = runsOf + rowAt[sy];
    const std::uint32_t* const end = runsOf + rowAt[sy + 1];
    if (wholeRows) {
      for (; run < end; ++run) {
        const std::uint32_t n = *run >> 2;
        if ((*run & 3) == PixelRuns::Opaque) {
          std::memcpy(d, s, n * 4u);
        } else if ((*run & 3) == PixelRuns::Blended) {
          blend(d, s, static_cast<int>(n));
        }
        d += n;
        s += n;
      }
      continue;
    }
    for (std::uint32_t at = 0; run < end && at < to; ++run) {
      const std::uint32_t a = std::max(at, from);
      at += *run >> 2;
      const std::uint32_t b = std::min(at, to);
      if (b <= a) continue;
      if ((*run & 3) == PixelRuns::Opaque) {
        std::memcpy(d + (a - from), s + a, (b - a) * 4u);
      } else if ((*run & 3) == PixelRuns::Blended) {
        blend(d + (a - from), s + a, static_cast<int>(b - a));
      }
    }
  }
  cairo_surface_mark_dirty(dst);
  return true;
}

namespace {

// cairo's affine matrix in its own field order, its helpers computed in its order of operations so
// that every step rounds as there.
struct CairoMatrix {
  double xx, yx, xy, yy, x0, y0;

  void transformDistance(double& x, double& y) const {
    const double nx = xx * x + xy * y, ny = yx * x + yy * y;
    x = nx;
    y = ny;
  }
  void transformPoint(double& x, double& y) const {
    transformDistance(x, y);
    x += x0;
    y += y0;
  }
  // A translation by (tx, ty) applied before this matrix.
  void translate(double tx, double ty) {
    const double nx = tx * xx + ty * xy + x0, ny = tx * yx + ty * yy + y0;
    x0 = nx;
    y0 = ny;
  }
  bool invert() {
    if (xy == 0 && yx == 0) {  // a plain scale: inverted axis by axis
      x0 = -x0;
      y0 = -y0;
      if (xx != 1) {
        if (xx == 0) return false;
        xx = 1 / xx;
        x0 *= xx;
      }
      if (yy != 1) {
        if (yy == 0) return false;
        yy = 1 / yy;
        y0 *= yy;
      }
      return std::isfinite(xx) && std::isfinite(yy) && std::isfinite(x0) && std::isfinite(y0);
    }
    const double det = xx * yy - yx * xy;
    if (det == 0 || !std::isfinite(det)) return false;
    const double s = 1 / det;
    const CairoMatrix adj{yy, -yx, -xy, xx, xy * y0 - yy * x0, yx * x0 - xx * y0};
    *this = {adj.xx * s, adj.yx * s, adj.xy * s, adj.yy * s, adj.x0 * s, adj.y0 * s};
    return true;
  }
  // Upright or a quarter turn at the bitmap's own size, to within a 256th.
  bool unityScale() const {
    const double eps = 1.0 / 256, det = xx * yy - yx * xy;
    if (!(std::fabs(det * det - 1.0) < eps)) return false;
    return (std::fabs(xy) < eps && std::fabs(yx) < eps) || (std::fabs(xx) < eps && std::fabs(yy) < eps);
  }
  // At its own size on whole pixels to within a 256th: drawn without smoothing.
  bool pixelExact() const {
    auto whole = [](double v) {
      // v in 24.8 fixed point, rounded to nearest: the low 32 bits of the sum with 1.5 * 2^44.
      const double t = v + 26388279066624.0;
      std::uint64_t bits;
      std::memcpy(&bits, &t, sizeof bits);
      return (static_cast<std::uint32_t>(bits) & 0xFF) == 0;
    };
    return unityScale() && whole(x0) && whole(y0);
  }
};

// A double as 16.16 fixed point, rounded to nearest as the compositor rounds it: the low 32 bits
// of the sum with 1.5 * 2^36, whose last mantissa bit is worth 2^-16.
std::int32_t toFixed(double d) {
  const double t = d + 103079215104.0;
  std::uint64_t bits;
  std::memcpy(&bits, &t, sizeof bits);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

// The sampler's 16.16 transform: bitmap position = t * (device position, 1).
struct FixedTransform {
  std::int64_t m[2][3];

  // The transform of (x, y) (16.16), rounded as the sampler rounds; false when it leaves 32 bits.
  bool point(std::int64_t x, std::int64_t y, std::int64_t out[2]) const {
    for (int i = 0; i < 2; ++i) {
      const std::int64_t hi = m[i][0] * (x >> 16) + m[i][1] * (y >> 16) + m[i][2];
      const std::int64_t lo = m[i][0] * (x & 0xFFFF) + m[i][1] * (y & 0xFFFF);
      out[i] = hi + ((lo + 0x8000) >> 16);
      if (out[i] != static_cast<std::int32_t>(out[i])) return false;
    }
    return true;
  }
};

constexpr double kMaxFixedInt = 32767;  // the largest matrix entry the 16.16 transform takes

// The whole-pixel offset and 16.16 transform cairo hands the sampler for the pattern matrix `p`,
// fixed to agree with `p` at (xc, yc) unless it keeps the bitmap's size: the translation is split
// so that both parts stay small.
bool samplerTransform(CairoMatrix p, double xc, double yc, FixedTransform& t, int& ix, int& iy) {
  ix = iy = 0;
  if (p.x0 != 0.0 || p.y0 != 0.0) {
    double tx = p.x0, ty = p.y0, norm = std::max(std::fabs(tx), std::fabs(ty));
    for (int i = -1; i < 2; i += 2)
      for (int j = -1; j < 2; j += 2) {
        double den = (p.xx + i) * (p.yy + j) - p.xy * p.yx;
        if (std::fabs(den) < DBL_EPSILON) continue;
        double x = p.y0 * p.xy - p.x0 * (p.yy + j), y = p.x0 * p.yx - p.y0 * (p.xx + i);
        den = 1 / den;
        x *= den;
        y *= den;
        const double newNorm = std::max(std::fabs(x), std::fabs(y));
        if (norm > newNorm) {
          norm = newNorm;
          tx = x;
          ty = y;
        }
      }
    tx = std::floor(tx);
    ty = std::floor(ty);
    if (!(std::fabs(tx) < 1e8 && std::fabs(ty) < 1e8)) return false;
    ix = static_cast<int>(-tx);
    iy = static_cast<int>(-ty);
    p.translate(tx, ty);
  }
  for (double v : {p.xx, p.xy, p.x0, p.yx, p.yy, p.y0})
    if (!(std::fabs(v) <= kMaxFixedInt)) return false;
  t.m[0][0] = toFixed(p.xx);
  t.m[0][1] = toFixed(p.xy);
  t.m[0][2] = toFixed(p.x0);
  t.m[1][0] = toFixed(p.yx);
  t.m[1][1] = toFixed(p.yy);
  t.m[1][2] = toFixed(p.y0);
  if (p.unityScale()) return true;
  CairoMatrix inv = p;
  if (!inv.invert()) return true;
  for (int iteration = 0; iteration < 5; ++iteration) {
    std::int64_t v[2];
    if (!t.point(toFixed(xc), toFixed(yc), v)) return true;
    double x = static_cast<double>(v[0]) / 65536, y = static_cast<double>(v[1]) / 65536;
    inv.transformPoint(x, y);
    x -= xc;
    y -= yc;
    p.transformDistance(x, y);
    const std::int32_t dx = toFixed(x), dy = toFixed(y);
    t.m[0][2] -= dx;
    t.m[1][2] -= dy;
    if (dx == 0 && dy == 0) break;
  }
  return true;
}

long long floorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Narrows [lo, hi) to the k with min <= start + k * step < max.
void narrowTo(long long start, long long step, long long min, long long max, long long& lo, long long& hi) {
  if (step == 0) {
    if (start < min || start >= max) hi = lo;
    return;
  }
  if (step > 0) {
    lo = std::max(lo, -floorDiv(start - min, step));
    hi = std::min(hi, -floorDiv(start - max, step));
  } else {
    hi = std::min(hi, floorDiv(start - min, -step) + 1);
    lo = std::max(lo, floorDiv(start - max, -step) + 1);
  }
}

// Bilinear blend of four premultiplied pixels with 7-bit weights, each channel rounded down.
inline std::uint32_t bilinear(std::uint32_t tl, std::uint32_t tr, std::uint32_t bl, std::uint32_t br, int distx,
                              int disty) {
  const std::uint64_t wx = static_cast<std::uint64_t>(distx) << 1, wy = static_cast<std::uint64_t>(disty) << 1;
  const std::uint64_t wtl = (256 - wx) * (256 - wy), wtr = wx * (256 - wy), wbl = (256 - wx) * wy, wbr = wx * wy;
  // Two channels a word, 32 bits apart: blue and red, then green and alpha.
  auto br64 = [](std::uint32_t p) { return (p & 0xFFull) | (static_cast<std::uint64_t>(p & 0xFF0000u) << 16); };
  auto ga64 = [](std::uint32_t p) {
    return ((p >> 8) & 0xFFull) | (static_cast<std::uint64_t>(p & 0xFF000000u) << 8);
  };
  const std::uint64_t lo = br64(tl) * wtl + br64(tr) * wtr + br64(bl) * wbl + br64(br) * wbr;
  const std::uint64_t hi = ga64(tl) * wtl + ga64(tr) * wtr + ga64(bl) * wbl + ga64(br) * wbr;
  return static_cast<std::uint32_t>(((lo >> 16) & 0xFF) | ((lo >> 32) & 0xFF0000) | ((hi >> 8) & 0xFF00) |
                                    ((hi >> 24) & 0xFF000000u));
}

// Each channel times m / 255, rounded.
inline std::uint32_t scaled(std::uint32_t p, int m) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= static_cast<std::uint32_t>(mulDiv255(static_cast<int>((p >> shift) & 0xFF), m)) << shift;
  return out;
}

#ifdef RQ_X86_SIMD
// (top * (256 - wy) + bottom * wy) >> 16 in each 16-bit lane, exact: the high words of the two
// products, plus the carry out of their low words.
__attribute__((target("avx2"))) inline __m256i blendRows(__m256i top, __m256i bottom, __m256i wy, __m256i iwy) {
  const __m256i lo1 = _mm256_mullo_epi16(top, iwy), lo2 = _mm256_mullo_epi16(bottom, wy);
  const __m256i sum = _mm256_add_epi16(lo1, lo2);
  const __m256i noCarry = _mm256_cmpeq_epi16(_mm256_max_epu16(sum, lo1), sum);
  const __m256i hi = _mm256_add_epi16(_mm256_mulhi_epu16(top, iwy), _mm256_mulhi_epu16(bottom, wy));
  return _mm256_sub_epi16(hi, _mm256_xor_si256(noCarry, _mm256_set1_epi32(-1)));
}

// left * (256 - wx) + right * wx in each 16-bit lane (at most 255 * 256).
__attribute__((target("avx2"))) inline __m256i blendAcross(__m256i left, __m256i right, __m256i wx, __m256i iwx) {
  return _mm256_add_epi16(_mm256_mullo_epi16(left, iwx), _mm256_mullo_epi16(right, wx));
}

// Each 16-bit channel lane times the opacity `m` / 255, rounded as over8() rounds.
__attribute__((target("avx2"))) inline __m256i timesOpacity(__m256i lanes, __m256i m) {
  return _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(lanes, m), _mm256_set1_epi16(0x80)),
                            _mm256_set1_epi16(0x101));
}

// Source over the eight pixels at d (the `valid` lanes of them when fewer than eight are left).
__attribute__((target("avx2"))) inline void storeOver8(std::uint32_t* d, __m256i s, long long left, __m256i valid) {
  int* out = reinterpret_cast<int*>(d);
  if (left >= 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        over8(s, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out))));
  } else {
    _mm256_maskstore_epi32(out, valid, over8(s, _mm256_maskload_epi32(out, valid)));
  }
}

// Pixels k .. k + 7 of a row whose pixel k samples at (sx + k * ux, sy + k * uy) (16.16): their
// sample positions, and the lanes of them before the row's end k1.
struct EightSamples {
  __m256i valid, px, py;
};

__attribute__((target("avx2"))) inline EightSamples eightSamples(std::int32_t sx, std::int32_t sy, std::int32_t ux,
                                                                  std::int32_t uy, long long k, long long k1) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const long long left = k1 - k;
  return {_mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(left < 8 ? left : 8)), lane),
          _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(sx + k * ux)),
                           _mm256_mullo_epi32(lane, _mm256_set1_epi32(ux))),
          _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(sy + k * uy)),
                           _mm256_mullo_epi32(lane, _mm256_set1_epi32(uy)))};
}

// Pixels k0 .. k1 - 1 of a row of a w x h bitmap, eight at a time: the sums bilinear() makes,
// kept exact in 16-bit lanes (a row's blend, then the two rows' blend through a high word, a low
// word and its carry), then the opacity and source over as over8(). Taps beyond the bitmap are
// not read and count as clear.
__attribute__((target("avx2"))) void turnedRunAvx2(std::uint32_t* d, const std::uint32_t* src, int w, int h,
                                                   std::ptrdiff_t stridePx, std::int32_t sx, std::int32_t sy,
                                                   std::int32_t ux, std::int32_t uy, long long k0, long long k1,
                                                   int mask) {
  const __m256i zero = _mm256_setzero_si256(), low = _mm256_set1_epi32(0x00FF00FF), full = _mm256_set1_epi16(256),
                m = _mm256_set1_epi16(static_cast<short>(mask));
  const __m256i stride = _mm256_set1_epi32(static_cast<int>(stridePx));
  const __m256i minusOne = _mm256_set1_epi32(-1), minusTwo = _mm256_set1_epi32(-2), width = _mm256_set1_epi32(w),
                widthLess1 = _mm256_set1_epi32(w - 1), height = _mm256_set1_epi32(h),
                heightLess1 = _mm256_set1_epi32(h - 1);
  const int* base = reinterpret_cast<const int*>(src);
  for (long long k = k0; k < k1; k += 8) {
    const auto [valid, px, py] = eightSamples(sx, sy, ux, uy, k, k1);
    const __m256i xi = _mm256_srai_epi32(px, 16), yi = _mm256_srai_epi32(py, 16);
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(yi, stride), xi);
    // Which of the four taps fall inside: columns xi and xi + 1, rows yi and yi + 1.
    const __m256i leftIn = _mm256_and_si256(_mm256_cmpgt_epi32(xi, minusOne), _mm256_cmpgt_epi32(width, xi));
    const __m256i rightIn = _mm256_and_si256(_mm256_cmpgt_epi32(xi, minusTwo), _mm256_cmpgt_epi32(widthLess1, xi));
    const __m256i top =
        _mm256_and_si256(valid, _mm256_and_si256(_mm256_cmpgt_epi32(yi, minusOne), _mm256_cmpgt_epi32(height, yi)));
    const __m256i bottom = _mm256_and_si256(
        valid, _mm256_and_si256(_mm256_cmpgt_epi32(yi, minusTwo), _mm256_cmpgt_epi32(heightLess1, yi)));
    const __m256i tl = _mm256_mask_i32gather_epi32(zero, base, at, _mm256_and_si256(top, leftIn), 4);
    const __m256i tr = _mm256_mask_i32gather_epi32(zero, base + 1, at, _mm256_and_si256(top, rightIn), 4);
    const __m256i bl = _mm256_mask_i32gather_epi32(zero, base + stridePx, at, _mm256_and_si256(bottom, leftIn), 4);
    const __m256i br = _mm256_mask_i32gather_epi32(zero, base + stridePx + 1, at, _mm256_and_si256(bottom, rightIn), 4);
    // The 7-bit weights doubled, in both 16-bit halves of each pixel's lane.
    __m256i wx = _mm256_and_si256(_mm256_srli_epi32(px, 8), _mm256_set1_epi32(0xFE));
    __m256i wy = _mm256_and_si256(_mm256_srli_epi32(py, 8), _mm256_set1_epi32(0xFE));
    wx = _mm256_or_si256(wx, _mm256_slli_epi32(wx, 16));
    wy = _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16));
    const __m256i iwx = _mm256_sub_epi16(full, wx), iwy = _mm256_sub_epi16(full, wy);
    // Blue and red, then green and alpha.
    __m256i even = blendRows(blendAcross(_mm256_and_si256(tl, low), _mm256_and_si256(tr, low), wx, iwx),
                             blendAcross(_mm256_and_si256(bl, low), _mm256_and_si256(br, low), wx, iwx), wy, iwy);
    __m256i odd = blendRows(blendAcross(_mm256_and_si256(_mm256_srli_epi32(tl, 8), low),
                                        _mm256_and_si256(_mm256_srli_epi32(tr, 8), low), wx, iwx),
                            blendAcross(_mm256_and_si256(_mm256_srli_epi32(bl, 8), low),
                                        _mm256_and_si256(_mm256_srli_epi32(br, 8), low), wx, iwx),
                            wy, iwy);
    if (mask < 255) {
      even = timesOpacity(even, m);
      odd = timesOpacity(odd, m);
    }
    const __m256i s = _mm256_or_si256(even, _mm256_slli_epi32(odd, 8));
    if (!_mm256_testz_si256(s, s)) storeOver8(d + k, s, k1 - k, valid);
  }
}

// Pixels k0 .. k1 - 1 of a row that all fall inside the bitmap, unsmoothed, eight at a time: each
// the bitmap pixel it falls in, then the opacity and source over as over8().
__attribute__((target("avx2"))) void nearestRunAvx2(std::uint32_t* d, const std::uint32_t* src,
                                                    std::ptrdiff_t stridePx, std::int32_t sx, std::int32_t sy,
                                                    std::int32_t ux, std::int32_t uy, long long k0, long long k1,
                                                    int mask) {
  const __m256i zero = _mm256_setzero_si256(), low = _mm256_set1_epi32(0x00FF00FF),
                m = _mm256_set1_epi16(static_cast<short>(mask));
  const __m256i stride = _mm256_set1_epi32(static_cast<int>(stridePx));
  const int* base = reinterpret_cast<const int*>(src);
  for (long long k = k0; k < k1; k += 8) {
    const auto [valid, px, py] = eightSamples(sx, sy, ux, uy, k, k1);
    const __m256i at =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(py, 16), stride), _mm256_srai_epi32(px, 16));
    __m256i s = _mm256_mask_i32gather_epi32(zero, base, at, valid, 4);
    if (mask < 255) {
      s = _mm256_or_si256(timesOpacity(_mm256_and_si256(s, low), m),
                          _mm256_slli_epi32(timesOpacity(_mm256_and_si256(_mm256_srli_epi32(s, 8), low), m), 8));
    }
    if (!_mm256_testz_si256(s, s)) storeOver8(d + k, s, k1 - k, valid);
  }
}
#endif

}  // namespace

namespace {
bool wideSampling = true;
}  // namespace

void PixelOps::setWideSampling(bool on) { wideSampling = on; }

bool PixelOps::drawSampled(cairo_surface_t* dst, cairo_surface_t* src, const Matrix& deviceToBitmap, double alpha,
                           const Rectangle& area, bool smooth) {
  if (dst == src || !isImage(dst) || !hasAlpha(dst) || !isImage(src) || !hasAlpha(src)) return false;
  if (!whole(area.x) || !whole(area.y) || !whole(area.width) || !whole(area.height)) return false;
  for (cairo_surface_t* s : {dst, src}) {
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(s, &ox, &oy);
    cairo_surface_get_device_scale(s, &sx, &sy);
    if (ox != 0 || oy != 0 || sx != 1 || sy != 1) return false;
  }
  const CairoMatrix p{deviceToBitmap.a, deviceToBitmap.b, deviceToBitmap.c,
                      deviceToBitmap.d, deviceToBitmap.tx, deviceToBitmap.ty};
  for (double v : {p.xx, p.yx, p.xy, p.yy, p.x0, p.y0})
    if (!(std::fabs(v) < 1e6)) return false;
  // cairo draws a placement on whole pixels at the bitmap's own size without smoothing, and
  // quarter turns through paths of their own: those are left to it.
  const bool upright = p.xy == 0 && p.yx == 0;
  if (p.unityScale() && (!upright || p.pixelExact())) return false;
  if (!(alpha > 0) || alpha > 1) return false;
  // The paint's opacity as the mask's 16-bit alpha: opaque from 0xFF00 up, nothing below 0x100.
  const int alpha16 = static_cast<int>(alpha * 65535.0 + 0.5);
  if (alpha16 < 0x100) return true;
  const int mask = alpha16 >= 0xFF00 ? 255 : alpha16 >> 8;

  const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  if (w <= 0 || h <= 0) return false;
  CairoMatrix toDevice = p;
  if (!toDevice.invert()) return false;
  // Upright and stretched along one axis but shrunk along the other: cairo's pixels for those
  // round otherwise now and then, so they are left to it.
  if (upright) {
    const double sx = std::fabs(toDevice.xx), sy = std::fabs(toDevice.yy);
    if (std::min(sx, sy) < 1 - 1e-9 && std::max(sx, sy) > 1 + 1e-9) return false;
  }
  // The device pixels cairo composites: the bitmap's bounding box on the device, its edges
  // rounded to the nearest pixel. Smoothing blurs an edge out by half a bitmap pixel where a
  // device step covers less than a bitmap pixel: along such an axis the bitmap is grown by half a
  // pixel before it is placed; along the others the placed box is grown by half a device pixel.
  // Which applies comes from the pattern matrix itself, so a pure turn, whose steps measure one
  // pixel give or take the last bit, can go either way.
  // Unsmoothed, the bitmap is grown by a 250th of a pixel along both axes, which round to the
  // nearest pixel alike.
  const bool growX = !smooth || std::hypot(p.xx, p.yx) < 1.0, growY = !smooth || std::hypot(p.xy, p.yy) < 1.0;
  IntBox placed;
  {
    const double grow = smooth ? 0.5 : 0.004, gx = growX ? grow : 0, gy = growY ? grow : 0;
    double qx[4] = {-gx, w + gx, -gx, w + gx}, qy[4] = {-gy, -gy, h + gy, h + gy};
    for (int i = 0; i < 4; ++i) toDevice.transformPoint(qx[i], qy[i]);
    double minX = qx[0], maxX = qx[0], minY = qy[0], maxY = qy[0];
    for (int i = 1; i < 4; ++i) {
      if (qx[i] < minX) minX = qx[i];
      if (qx[i] > maxX) maxX = qx[i];
      if (qy[i] < minY) minY = qy[i];
      if (qy[i] > maxY) maxY = qy[i];
    }
    if (!growX) {
      minX -= 0.5;
      maxX += 0.5;
    }
    if (!growY) {
      minY -= 0.5;
      maxY += 0.5;
    }
    if (!(std::fabs(minX) < 1e7 && std::fabs(maxX) < 1e7 && std::fabs(minY) < 1e7 && std::fabs(maxY) < 1e7))
      return false;
    auto nearest = [](double v) { return static_cast<long long>(std::floor(v + 0.5)); };
    placed = {nearest(minX), nearest(minY), nearest(maxX), nearest(maxY)};
  }
  const IntBox bounded = within(dst, area).meet(placed);
  if (bounded.empty()) return true;
  // Where the area samples a single bitmap pixel, cairo paints that pixel's colour over all of
  // it: left to it.
  {
    double qx[4] = {bounded.x0 + 0.5, bounded.x1 - 0.5, bounded.x0 + 0.5, bounded.x1 - 0.5};
    double qy[4] = {bounded.y0 + 0.5, bounded.y0 + 0.5, bounded.y1 - 0.5, bounded.y1 - 0.5};
    for (int i = 0; i < 4; ++i) p.transformPoint(qx[i], qy[i]);
    const double reach = smooth ? 0.495 : 0.004;
    const double x1 = std::floor(std::min({qx[0], qx[1], qx[2], qx[3]}) - reach);
    const double x2 = std::floor(std::max({qx[0], qx[1], qx[2], qx[3]}) + reach) + 1;
    const double y1 = std::floor(std::min({qy[0], qy[1], qy[2], qy[3]}) - reach);
    const double y2 = std::floor(std::max({qy[0], qy[1], qy[2], qy[3]}) + reach) + 1;
    if (x2 - x1 == 1 && y2 - y1 == 1) return false;
  }

  FixedTransform t;
  int ix = 0, iy = 0;
  const double xc = static_cast<double>(bounded.x0) + static_cast<double>(bounded.x1 - bounded.x0) / 2.;
  const double yc = static_cast<double>(bounded.y0) + static_cast<double>(bounded.y1 - bounded.y0) / 2.;
  if (!samplerTransform(p, xc, yc, t, ix, iy)) return false;
  // Every sample position of the area must fit the sampler's 32 bits.
  for (long long cy : {bounded.y0, bounded.y1})
    for (long long cx : {bounded.x0, bounded.x1}) {
      std::int64_t v[2];
      if (!t.point((cx + ix) * 65536 + 0x8000, (cy + iy) * 65536 + 0x8000, v)) return false;
      if (std::llabs(v[0]) > (1LL << 30) || std::llabs(v[1]) > (1LL << 30)) return false;
    }

  cairo_surface_flush(src);
  cairo_surface_flush(dst);
  const unsigned char* sData = cairo_image_surface_get_data(src);
  const std::ptrdiff_t sStride = cairo_image_surface_get_stride(src);
  auto at = [&](long long x, long long y) {
    return reinterpret_cast<const std::uint32_t*>(sData + y * sStride)[x];
  };
  const long long ux = t.m[0][0], uy = t.m[1][0], n = bounded.x1 - bounded.x0;
  const long long W = static_cast<long long>(w) << 16, H = static_cast<long long>(h) << 16;
#ifdef RQ_X86_SIMD
  // Eight pixels at a time where the processor allows and tap offsets fit 32 bits.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  const bool wide = avx2 && wideSampling && static_cast<long long>(h) * (sStride / 4) < (1LL << 31) - 1;
#endif
  if (!smooth) {
    for (long long y = bounded.y0; y < bounded.y1; ++y) {
      std::int64_t v[2];
      t.point((bounded.x0 + ix) * 65536 + 0x8000, (y + iy) * 65536 + 0x8000, v);
      // The pixel a sample falls in, a sample on an edge taking the pixel before it; pixels
      // beyond the bitmap draw nothing.
      const long long sx = v[0] - 1, sy = v[1] - 1;
      long long lo = 0, hi = n;
      narrowTo(sx, ux, 0, W, lo, hi);
      narrowTo(sy, uy, 0, H, lo, hi);
      if (lo >= hi) continue;
      std::uint32_t* d = row(dst, static_cast<int>(y)) + bounded.x0;
#ifdef RQ_X86_SIMD
      if (wide) {
        nearestRunAvx2(d, reinterpret_cast<const std::uint32_t*>(sData), sStride / 4, static_cast<std::int32_t>(sx),
                       static_cast<std::int32_t>(sy), static_cast<std::int32_t>(ux), static_cast<std::int32_t>(uy), lo,
                       hi, mask);
        continue;
      }
#endif
      for (long long k = lo; k < hi; ++k) {
        std::uint32_t c = at((sx + k * ux) >> 16, (sy + k * uy) >> 16);
        if (mask < 255) c = scaled(c, mask);
        d[k] = over(c, d[k]);
      }
    }
    cairo_surface_mark_dirty(dst);
    return true;
  }
  for (long long y = bounded.y0; y < bounded.y1; ++y) {
    std::int64_t v[2];
    t.point((bounded.x0 + ix) * 65536 + 0x8000, (y + iy) * 65536 + 0x8000, v);
    // The top-left tap's position, half a pixel up and left of the sample.
    const long long sx = v[0] - 0x8000, sy = v[1] - 0x8000;
    long long lo = 0, hi = n;
    narrowTo(sx, ux, -65536, W, lo, hi);
    narrowTo(sy, uy, -65536, H, lo, hi);
    if (lo >= hi) continue;
    std::uint32_t* d = row(dst, static_cast<int>(y)) + bounded.x0;
    auto blend = [&](long long k, bool inside) {
      const long long px = sx + k * ux, py = sy + k * uy;
      const long long xi = px >> 16, yi = py >> 16;
      const int distx = static_cast<int>((px >> 9) & 0x7F), disty = static_cast<int>((py >> 9) & 0x7F);
      std::uint32_t s;
      if (inside) {
        const std::uint32_t* r0 = reinterpret_cast<const std::uint32_t*>(sData + yi * sStride) + xi;
        const std::uint32_t* r1 = reinterpret_cast<const std::uint32_t*>(sData + (yi + 1) * sStride) + xi;
        s = bilinear(r0[0], r0[1], r1[0], r1[1], distx, disty);
      } else {
        // Taps beyond the bitmap read as clear.
        const bool top = yi >= 0, bottom = yi + 1 < h, left = xi >= 0, right = xi + 1 < w;
        s = bilinear(top && left ? at(xi, yi) : 0, top && right ? at(xi + 1, yi) : 0,
                     bottom && left ? at(xi, yi + 1) : 0, bottom && right ? at(xi + 1, yi + 1) : 0, distx, disty);
      }
      if (mask < 255) s = scaled(s, mask);
      d[k] = over(s, d[k]);
    };
#ifdef RQ_X86_SIMD
    if (wide) {
      turnedRunAvx2(d, reinterpret_cast<const std::uint32_t*>(sData), w, h, sStride / 4, static_cast<std::int32_t>(sx),
                    static_cast<std::int32_t>(sy), static_cast<std::int32_t>(ux), static_cast<std::int32_t>(uy), lo, hi,
                    mask);
      continue;
    }
#endif
    // Where all four taps fall inside the bitmap.
    long long inLo = lo, inHi = hi;
    narrowTo(sx, ux, 0, W - 65536, inLo, inHi);
    narrowTo(sy, uy, 0, H - 65536, inLo, inHi);
    if (inLo >= inHi) inLo = inHi = hi;
    for (long long k = lo; k < inLo; ++k) blend(k, false);
    for (long long k = inLo; k < inHi; ++k) blend(k, true);
    for (long long k = inHi; k < hi; ++k) blend(k, false);
  }
  cairo_surface_mark_dirty(dst);
  return true;
}

}  // namespace runtime
