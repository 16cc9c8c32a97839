/*
 * Keeps a bitmap's pixels in a cairo image surface and fills, draws, filters and copies them.
 * Operations on the pixels start with check(), which throws once dispose() has released the
 * surface, whereas runs() and pattern() return null then. Those two build their result on first
 * use and keep it; the runs are built again when revision_ has moved on since. Filling, drawing
 * and filtering therefore end with changed().
 */
#include "runtime/BitmapData.h"

#include <cairo.h>

#include <atomic>
#include <cstring>

#include "runtime/DisplayObject.h"
#include "runtime/Errors.h"
#include "runtime/PixelOps.h"
#include "runtime/Renderer.h"

namespace runtime {
namespace {
std::atomic<std::uint64_t> nextId{1};  // bitmaps are made on worker threads too
}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent), id_(nextId++) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    throw ArgumentError("bitmap size " + std::to_string(width) + " x " + std::to_string(height) +
                        " is outside 1.." + std::to_string(kMaxSide));
  surface_.reset(cairo_image_surface_create(transparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height));
  if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
    surface_.reset();
    throw Error("cannot allocate a bitmap of " + std::to_string(width) + " x " + std::to_string(height));
  }
  if (!transparent) fillColor |= 0xFF000000u;
  // cairo hands out new image surfaces cleared to zero, so a fill of 0 needs no work. An opaque
  // bitmap never skips this, as its alpha bits were just set: 0 has become 0xFF000000.
  if (fillColor != 0) PixelOps::fill(surface_.get(), rect(), fillColor);
}

BitmapData::~BitmapData() { dispose(); }

void BitmapData::check() const {
  if (!surface_) throw ArgumentError("the bitmap has been disposed");
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  check();
  return PixelOps::readPixel(surface_.get(), x, y);
}

void BitmapData::fillRect(const Rectangle& r, std::uint32_t argb) {
  check();
  PixelOps::fill(surface_.get(), r, transparent_ ? argb : (argb | 0xFF000000u));
  changed();
}

void BitmapData::draw(const DisplayObject& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      bool smoothing, const std::string& quality) {
  check();
  CairoContext cr(cairo_create(surface_.get()));
  RenderContext ctx;
  ctx.cr = cr.get();
  if (transparent_) ctx.target = surface_.get();
  ctx.clip = rect();
  ctx.forceSmoothing = smoothing;
  ctx.lowQuality = quality == "low";
  // Without a matrix the source's own origin falls on the top-left pixel, wherever it stands in
  // its tree. With the source at x = 100 under the root, a mask at root x = 130 then lands at x =
  // 30.
  Matrix m = matrix ? *matrix : Matrix{};
  // Objects elsewhere in the source's tree (masks) are placed relative to the source.
  ctx.rootToDevice = source.concatenatedMatrix().inverted().then(m);
  Renderer::renderContent(source, m, colorTransform, ctx);
  // Lets go of the context and flushes, so that pending drawing is in the pixel memory, which
  // clone(), region() and runs() read directly.
  cr.reset();
  cairo_surface_flush(surface_.get());
  changed();
}

void BitmapData::applyFilter(const BitmapData& source, const Rectangle& sourceRect, Point destPoint,
                             const ColorMatrixFilter& filter) {
  check();
  source.check();
  PixelOps::applyColorMatrix(source.surface_.get(), sourceRect, surface_.get(), destPoint, filter);
  changed();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
  check();
  auto copy = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
  cairo_surface_flush(surface_.get());
  cairo_surface_flush(copy->surface());
  int stride = cairo_image_surface_get_stride(surface_.get());
  // One block copy is enough because both surfaces have the same width and format, and so the same
  // stride.
  std::memcpy(cairo_image_surface_get_data(copy->surface()), cairo_image_surface_get_data(surface_.get()),
              static_cast<std::size_t>(stride) * height_);
  // The pixels were written behind cairo's back; without this call it could go on using what it
  // had cached of the surface.
  cairo_surface_mark_dirty(copy->surface());
  copy->changed();
  return copy;
}

std::shared_ptr<BitmapData> BitmapData::region(int x, int y, int width, int height) const {
  check();
  // The region is not clipped but must lie wholly inside: in a bitmap 100 wide, x = 90 allows a
  // width of 10 and refuses 11.
  if (x < 0 || y < 0 || width < 1 || height < 1 || x + width > width_ || y + height > height_)
    throw ArgumentError("region " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + " x " +
                        std::to_string(height) + " is outside the bitmap");
  auto copy = std::make_shared<BitmapData>(width, height, transparent_, 0);
  cairo_surface_flush(surface_.get());
  cairo_surface_flush(copy->surface());
  // The strides depend on each bitmap's width, so the rows are copied one by one. Both formats use
  // four bytes a pixel: x = 5 starts 20 bytes into the source row.
  const int from = cairo_image_surface_get_stride(surface_.get()), to = cairo_image_surface_get_stride(copy->surface());
  for (int row = 0; row < height; ++row)
    std::memcpy(cairo_image_surface_get_data(copy->surface()) + static_cast<std::size_t>(row) * to,
                cairo_image_surface_get_data(surface_.get()) + static_cast<std::size_t>(y + row) * from + x * 4,
                static_cast<std::size_t>(width) * 4);
  cairo_surface_mark_dirty(copy->surface());
  copy->changed();
  return copy;
}

const PixelRuns* BitmapData::runs() const {
  if (!surface_) return nullptr;
  // The result belongs to this bitmap. A pointer from an earlier call is dead once the runs are
  // rebuilt or the bitmap is disposed.
  if (!runs_ || runsRevision_ != revision_) {
    cairo_surface_flush(surface_.get());
    runs_ = std::make_unique<PixelRuns>(reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_.get())),
                                        width_, height_, cairo_image_surface_get_stride(surface_.get()));
    runsRevision_ = revision_;
  }
  return runs_.get();
}

void BitmapData::dispose() {
  runs_.reset();
  // A cairo pattern holds a reference to its surface, so keeping it would keep the pixels
  // allocated. Calling dispose() again, as the destructor does after an explicit call, finds
  // nothing left to release.
  pattern_.reset();
  surface_.reset();
  changed();
}

cairo_pattern_t* BitmapData::pattern() const {
  if (!surface_) return nullptr;
  // One pattern serves all callers and stays owned here, so its matrix, extend and filter may be
  // left over from an earlier paint: set them before use, as Bitmap::drawContent() does.
  if (!pattern_) pattern_.reset(cairo_pattern_create_for_surface(surface_.get()));
  return pattern_.get();
}

}  // namespace runtime
