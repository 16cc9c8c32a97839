#include "runtime/PixelOps.h"

#include <cairo.h>

#include <algorithm>
#include <array>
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

void opaqueRow(std::uint32_t* d, const std::uint32_t* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = s[i] | 0xFF000000u;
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

// Where a source of sw x sh placed at (x, y) meets `area` and `dst`: [x0, x1) x [y0, y1) of dst.
struct Span {
  long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

bool place(cairo_surface_t* dst, int sw, int sh, int x, int y, const Rectangle& area, Span& span) {
  if (!isImage(dst) || !hasAlpha(dst)) return false;
  if (!whole(area.x) || !whole(area.y) || !whole(area.width) || !whole(area.height)) return false;
  const int dw = cairo_image_surface_get_width(dst), dh = cairo_image_surface_get_height(dst);
  const long long ax = static_cast<long long>(area.x), ay = static_cast<long long>(area.y);
  span.x0 = std::max({0LL, ax, static_cast<long long>(x)});
  span.y0 = std::max({0LL, ay, static_cast<long long>(y)});
  span.x1 = std::min({static_cast<long long>(dw), ax + static_cast<long long>(area.width), static_cast<long long>(x) + sw});
  span.y1 = std::min({static_cast<long long>(dh), ay + static_cast<long long>(area.height), static_cast<long long>(y) + sh});
  return true;
}

// Source over `dst` of the source's rows, clipped to `area` and both surfaces.
bool drawRows(cairo_surface_t* dst, const unsigned char* src, int sw, int sh, std::ptrdiff_t sStride, bool alpha,
              int x, int y, const Rectangle& area) {
  Span span;
  if (!place(dst, sw, sh, x, y, area, span)) return false;
  if (span.empty()) return true;
  cairo_surface_flush(dst);
  const int n = static_cast<int>(span.x1 - span.x0);
  const std::ptrdiff_t dStride = cairo_image_surface_get_stride(dst);
  unsigned char* dRow = cairo_image_surface_get_data(dst) + span.y0 * dStride + span.x0 * 4;
  const unsigned char* sRow = src + (span.y0 - y) * sStride + (span.x0 - x) * 4;
  const RowFunction drawRow = alpha ? overRow() : opaqueRow;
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
  Span span;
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

}  // namespace runtime
