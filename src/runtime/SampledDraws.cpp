#include "runtime/SampledDraws.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "runtime/BitmapData.h"
#include "runtime/PixelOps.h"
#include "runtime/ProcessState.h"
#include "runtime/Renderer.h"

namespace runtime {
namespace {

// Beyond the paint itself, what decides its pixels: the target's size and the clip around it.
struct FullKey {
  SampledDraws::Key draw;
  int targetWidth = 0, targetHeight = 0;
  double clip[4] = {};
  bool lowQuality = false;
  bool operator==(const FullKey&) const = default;
};

struct FullKeyHash {
  std::size_t operator()(const FullKey& k) const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, std::size_t n) {
      const auto* b = static_cast<const unsigned char*>(p);
      for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&k.draw.bitmap, sizeof k.draw.bitmap);
    mix(&k.draw.revision, sizeof k.draw.revision);
    mix(k.draw.toDevice, sizeof k.draw.toDevice);
    mix(k.draw.box, sizeof k.draw.box);
    return static_cast<std::size_t>(h);
  }
};

struct Entry {
  std::uint64_t frame = 0;          // the last frame that drew it
  std::vector<std::uint32_t> pixels;  // what the paint leaves on a clear target, over `region`
  PixelRuns runs;                     // read from `pixels`
  Rectangle region;
  bool filled = false;
};

// Kept pixels beyond this are not worth their memory: further draws are painted as usual.
constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
// A frame keeps at most this many pixels of draws seen before (a fill costs about two paints): a
// scene that stops moving is kept over a few frames instead of in one long one. A scene that
// appears is kept in its first frame, whatever its size, so that the frame after it is short.
constexpr double kMaxFillPixelsPerFrame = 200000;
// A bitmap not drawn for this many frames is new to the scene when it is drawn again.
constexpr std::uint64_t kForgetAfterFrames = 600;

// The frames in which a bitmap was drawn first (since it was last forgotten) and last.
struct Drawn {
  std::uint64_t first = 0, last = 0;
};

struct State {
  std::unordered_map<FullKey, Entry, FullKeyHash> entries;
  std::uint64_t frame = 1;
  std::size_t bytes = 0;
  double filledThisFrame = 0;
  std::unordered_map<std::uint64_t, Drawn> drawnBitmaps;  // by bitmap id
  CairoSurface scratch;  // the size of the last target filled from
  CairoContext scratchCr;
};

State& state() {
  static auto* s = new State();
  return *s;
}

[[maybe_unused]] const bool resetRegistered = ProcessState::addReset(ProcessState::Layer::Runtime, [] {
  State& s = state();
  s.entries.clear();
  s.drawnBitmaps.clear();
  s.bytes = 0;
  s.filledThisFrame = 0;
  s.scratchCr.reset();
  s.scratch.reset();
});

bool whole(double v) { return v == std::floor(v) && std::fabs(v) < 1e9; }

// Draws the paint on a clear surface of the target's size under the target's clip and keeps the
// region's pixels.
bool fill(State& st, const RenderContext& ctx, const FullKey& key, const Rectangle& region,
          const std::function<void(cairo_t*)>& paint, Entry& e) {
  const int w = key.targetWidth, h = key.targetHeight;
  if (!st.scratch || cairo_image_surface_get_width(st.scratch.get()) != w ||
      cairo_image_surface_get_height(st.scratch.get()) != h || cairo_status(st.scratchCr.get()) != CAIRO_STATUS_SUCCESS) {
    st.scratchCr.reset();
    st.scratch.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(st.scratch.get()) != CAIRO_STATUS_SUCCESS) {
      st.scratch.reset();
      return false;
    }
    st.scratchCr.reset(cairo_create(st.scratch.get()));
  }
  cairo_surface_t* s = st.scratch.get();
  const int x0 = static_cast<int>(region.x), y0 = static_cast<int>(region.y);
  const int rw = static_cast<int>(region.width), rh = static_cast<int>(region.height);
  const int stride = cairo_image_surface_get_stride(s);
  cairo_surface_flush(s);
  for (int y = y0; y < y0 + rh; ++y) std::memset(cairo_image_surface_get_data(s) + y * stride + x0 * 4, 0, rw * 4u);
  cairo_surface_mark_dirty(s);
  cairo_t* cr = st.scratchCr.get();
  cairo_save(cr);
  cairo_reset_clip(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_antialias(cr, key.lowQuality ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
  if (ctx.clip != Rectangle{0, 0, static_cast<double>(w), static_cast<double>(h)}) {
    cairo_rectangle(cr, ctx.clip.x, ctx.clip.y, ctx.clip.width, ctx.clip.height);
    cairo_clip(cr);
  }
  paint(cr);
  cairo_restore(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);  // lets go of the bitmap
  cairo_surface_flush(s);
  e.pixels.clear();
  e.pixels.reserve(static_cast<std::size_t>(rw) * rh);
  for (int y = 0; y < rh; ++y) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) + (y0 + y) * stride) + x0;
    e.pixels.insert(e.pixels.end(), from, from + rw);
  }
  e.runs = PixelRuns(e.pixels.data(), rw, rh, rw * 4);
  e.region = region;
  e.filled = true;
  st.bytes += e.pixels.size() * 4;
  return true;
}

}  // namespace

SampledDraws::Key SampledDraws::keyOf(const BitmapData& bitmap, const Matrix& toDevice, bool smooth, int extend) {
  Key k;
  k.bitmap = bitmap.id();
  k.revision = bitmap.revision();
  const double m[6] = {toDevice.a, toDevice.b, toDevice.c, toDevice.d, toDevice.tx, toDevice.ty};
  std::memcpy(k.toDevice, m, sizeof m);
  k.smooth = smooth;
  k.extend = extend;
  return k;
}

bool SampledDraws::draw(const RenderContext& ctx, const Key& key, const Rectangle& reach,
                        const std::function<void(cairo_t*)>& paint) {
  if (!ctx.useCaches || !ctx.target || !Renderer::fastPaths()) return false;
  if (cairo_image_surface_get_format(ctx.target) != CAIRO_FORMAT_ARGB32) return false;
  const Rectangle& c = ctx.clip;
  if (!whole(c.x) || !whole(c.y) || !whole(c.width) || !whole(c.height)) return false;
  FullKey full;
  full.draw = key;
  full.targetWidth = cairo_image_surface_get_width(ctx.target);
  full.targetHeight = cairo_image_surface_get_height(ctx.target);
  const double clip[4] = {c.x, c.y, c.width, c.height};
  std::memcpy(full.clip, clip, sizeof clip);
  full.lowQuality = ctx.lowQuality;
  if (!std::isfinite(reach.x) || !std::isfinite(reach.y) || !std::isfinite(reach.right()) ||
      !std::isfinite(reach.bottom()))
    return false;
  Rectangle region{std::floor(reach.x), std::floor(reach.y), 0, 0};
  region.width = std::ceil(reach.right()) - region.x;
  region.height = std::ceil(reach.bottom()) - region.y;
  region = region.intersection(c).intersection(
      {0, 0, static_cast<double>(full.targetWidth), static_cast<double>(full.targetHeight)});
  if (region.isEmpty()) return false;

  State& st = state();
  auto [it, added] = st.entries.try_emplace(full);
  Entry& e = it->second;
  // A bitmap not drawn lately is new to the scene (a level that opens): its draws are kept at
  // once, as a scene mostly holds still when it appears. Other draws are kept from their second
  // frame in a row, so that moving ones are not kept in vain.
  auto& drawn = st.drawnBitmaps.try_emplace(key.bitmap, Drawn{st.frame, st.frame}).first->second;
  drawn.last = st.frame;
  if ((added && drawn.first != st.frame) || (!e.filled && e.frame == st.frame)) {
    e.frame = st.frame;
    return false;
  }
  if (!e.filled) {
    e.frame = st.frame;
    const double pixels = region.width * region.height;
    if (st.bytes + static_cast<std::size_t>(pixels) * 4 > kMaxBytes ||
        (!added && st.filledThisFrame > 0 && st.filledThisFrame + pixels > kMaxFillPixelsPerFrame))
      return false;
    if (!fill(st, ctx, full, region, paint, e)) return false;
    st.filledThisFrame += pixels;
  }
  e.frame = st.frame;
  const int rw = static_cast<int>(e.region.width);
  return PixelOps::drawOver(ctx.target, e.pixels.data(), rw * 4, e.runs, static_cast<int>(e.region.x),
                            static_cast<int>(e.region.y), e.region);
}

void SampledDraws::endFrame() {
  State& st = state();
  for (auto it = st.entries.begin(); it != st.entries.end();) {
    if (it->second.frame == st.frame) {
      ++it;
      continue;
    }
    st.bytes -= it->second.pixels.size() * 4;
    it = st.entries.erase(it);
  }
  if (st.frame % kForgetAfterFrames == 0) {
    for (auto it = st.drawnBitmaps.begin(); it != st.drawnBitmaps.end();)
      it = it->second.last + kForgetAfterFrames < st.frame ? st.drawnBitmaps.erase(it) : std::next(it);
  }
  ++st.frame;
  st.filledThisFrame = 0;
}

std::size_t SampledDraws::entries() {
  std::size_t n = 0;
  for (const auto& [k, e] : state().entries) n += e.filled;
  return n;
}

std::size_t SampledDraws::bytes() { return state().bytes; }

}  // namespace runtime
