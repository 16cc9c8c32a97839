/*
 * Keeps one block of straight-alpha pixels per root texture, shared with its sub-textures, and
 * turns it into SDL textures on demand, one for each canvas. New pixels only raise the block's
 * version; sdlTexture compares that with the version of the canvas's upload and refreshes it when
 * they differ. Disposal empties the shared block, so it takes effect for the whole family at once.
 * Regions are kept in the root's points, and the scale leads from points to px.
 */
#include "runtime/gpu/GpuTexture.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/BitmapData.h"
#include "runtime/Errors.h"
#include "runtime/gpu/GpuCanvas.h"

namespace runtime {

struct GpuTexture::Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;  // straight alpha, row by row
  std::uint64_t version = 1;
  struct Upload {
    // A serial number and not a pointer, so that GpuCanvas::find can tell whether the canvas still
    // exists.
    std::uint64_t canvas;
    SDL_Texture* texture;
    std::uint64_t version;
  };
  // Mutable because it is a cache that the const sdlTexture fills and refreshes.
  mutable std::vector<Upload> uploads;

  ~Pixels() { dropUploads(); }
  // Handles are destroyed through their own canvas; those of a canvas that is gone are merely
  // forgotten.
  void dropUploads() const {
    for (const Upload& u : uploads)
      if (GpuCanvas* c = GpuCanvas::find(u.canvas)) c->destroyTexture(u.texture);
    uploads.clear();
  }
};

namespace {

// The bitmap's premultiplied (or opaque) pixels as straight-alpha ARGB.
void copyPixels(const BitmapData& bitmap, std::vector<std::uint32_t>& out) {
  if (bitmap.disposed()) throw ArgumentError("a texture cannot be made from a disposed bitmap");
  cairo_surface_t* s = bitmap.surface();
  cairo_surface_flush(s);
  const int w = bitmap.width(), h = bitmap.height(), stride = cairo_image_surface_get_stride(s);
  // In the other formats the top byte is not taken as alpha; each pixel counts as fully opaque.
  const bool opaque = cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32;
  const unsigned char* data = cairo_image_surface_get_data(s);
  out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    // The stride is in bytes and may be more than w * 4, so the row's start is found in bytes
    // before the cast.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = row[x];
      std::uint32_t a = opaque ? 255 : p >> 24;
      // Alpha 0 gets its own case because the division below would be by zero.
      if (a == 0) {
        p = 0;
      } else if (a < 255) {
        // Undoes the premultiplication, rounding to nearest: a stored 64 at alpha 128 gives (16320
        // + 64) / 128 = 128.
        auto un = [&](int shift) { return (((p >> shift) & 0xFF) * 255 + a / 2) / a; };
        // The limit of 255 keeps a channel larger than its alpha from spilling into the next one:
        // 200 at alpha 100 would give 510.
        p = (a << 24) | (std::min<std::uint32_t>(un(16), 255) << 16) | (std::min<std::uint32_t>(un(8), 255) << 8) |
            std::min<std::uint32_t>(un(0), 255);
      } else {
        p |= 0xFF000000u;
      }
      out[static_cast<std::size_t>(y) * w + x] = p;
    }
  }
}

}  // namespace

std::shared_ptr<GpuTexture> GpuTexture::fromBitmapData(const BitmapData& bitmap, double scale) {
  // Written as a negation so that NaN is refused too.
  if (!(scale > 0) || !std::isfinite(scale)) throw ArgumentError("a texture's scale must be a positive number");
  std::shared_ptr<GpuTexture> t(new GpuTexture());
  t->pixels_ = std::make_shared<Pixels>();
  copyPixels(bitmap, t->pixels_->argb);
  t->pixels_->width = bitmap.width();
  t->pixels_->height = bitmap.height();
  t->scale_ = scale;
  // The region is in points: a bitmap 100 px wide at scale 2 is 50 points wide.
  t->region_ = {0, 0, bitmap.width() / scale, bitmap.height() / scale};
  return t;
}

std::shared_ptr<GpuTexture> GpuTexture::fromTexture(const std::shared_ptr<GpuTexture>& parent,
                                                    const Rectangle& region) {
  if (!parent) throw ArgumentError("a sub-texture needs a parent texture");
  // Regions often come from px divided by a scale, so a rounding error this small at the edges is
  // let through.
  constexpr double kSlack = 1e-9;
  if (!(region.width > 0) || !(region.height > 0) || region.x < -kSlack || region.y < -kSlack ||
      region.right() > parent->width() + kSlack || region.bottom() > parent->height() + kSlack)
    throw ArgumentError("the region (" + std::to_string(region.x) + ", " + std::to_string(region.y) + ", " +
                        std::to_string(region.width) + ", " + std::to_string(region.height) +
                        ") is not inside its parent texture");
  std::shared_ptr<GpuTexture> t(new GpuTexture());
  // A part of a sub-texture links straight to the root, so there is never a chain to walk.
  t->root_ = parent->root_ ? parent->root_ : parent;
  t->pixels_ = parent->pixels_;
  t->scale_ = parent->scale_;
  // Offsets add up to root coordinates: (5, 5) within a parent at (10, 20) becomes (15, 25).
  t->region_ = {parent->region_.x + region.x, parent->region_.y + region.y, region.width, region.height};
  return t;
}

GpuTexture::~GpuTexture() = default;

void GpuTexture::setPivot(Point p) {
  pivot_ = p;
  hasPivot_ = true;
}

void GpuTexture::uploadBitmapData(const BitmapData& bitmap) {
  if (!pixels_) throw ArgumentError("the texture is disposed");
  if (bitmap.width() != pixels_->width || bitmap.height() != pixels_->height)
    throw ArgumentError("a texture of " + std::to_string(pixels_->width) + " x " + std::to_string(pixels_->height) +
                        " px cannot take a bitmap of " + std::to_string(bitmap.width()) + " x " +
                        std::to_string(bitmap.height()));
  copyPixels(bitmap, pixels_->argb);
  // Raised after the copy; each canvas then refreshes its upload the next time it asks for the
  // texture.
  ++pixels_->version;
}

void GpuTexture::dispose() {
  if (!pixels_) return;
  // The block itself stays, since sub-textures still point to it; its width of 0 is what
  // disposed() recognises.
  pixels_->argb.clear();
  pixels_->argb.shrink_to_fit();
  pixels_->width = pixels_->height = 0;
  pixels_->dropUploads();
  ++pixels_->version;
}

bool GpuTexture::disposed() const { return !pixels_ || pixels_->width == 0; }

Point GpuTexture::rootTexCoords(double u, double v) const {
  if (!root_) return {u, v};
  // For a region at x 10, 20 wide, in a root 100 wide, u 0.5 becomes (10 + 10) / 100 = 0.2.
  return {(region_.x + u * region_.width) / root_->region_.width,
          (region_.y + v * region_.height) / root_->region_.height};
}

SDL_Texture* GpuTexture::sdlTexture(GpuCanvas& canvas) const {
  if (disposed()) return nullptr;
  const Pixels& px = *pixels_;
  SDL_Rect area{0, 0, px.width, px.height};
  for (Pixels::Upload& u : px.uploads) {
    if (u.canvas != canvas.serial()) continue;
    if (u.version != px.version) {
      // Limited to the image's own area, so the transparent border of a software canvas's larger
      // texture is left alone.
      SDL_UpdateTexture(u.texture, &area, px.argb.data(), px.width * 4);
      u.version = px.version;
    }
    return u.texture;
  }
  const int pad = canvas.isSoftware() ? 2 : 0;
  SDL_Texture* t = canvas.createTexture(px.width + pad, px.height + pad, SDL_TEXTUREACCESS_STATIC);
  // Nothing is recorded on failure, so the next call tries again.
  if (!t) return nullptr;
  if (pad) {
    // Filled with zeros, which are transparent. Rows are copied one at a time because they are
    // longer here: for an image 10 px wide, row 1 starts at 10 in the source and at 12 in the
    // copy.
    std::vector<std::uint32_t> padded(static_cast<std::size_t>(px.width + pad) * (px.height + pad), 0);
    for (int y = 0; y < px.height; ++y)
      std::copy_n(px.argb.data() + static_cast<std::size_t>(y) * px.width, px.width,
                  padded.data() + static_cast<std::size_t>(y) * (px.width + pad));
    SDL_UpdateTexture(t, nullptr, padded.data(), (px.width + pad) * 4);
  } else {
    SDL_UpdateTexture(t, nullptr, px.argb.data(), px.width * 4);
  }
  // Uploads for canvases that are gone are dropped on the way.
  std::erase_if(px.uploads, [](const Pixels::Upload& u) { return GpuCanvas::find(u.canvas) == nullptr; });
  px.uploads.push_back({canvas.serial(), t, px.version});
  return t;
}

int GpuTexture::rootPixelWidth() const { return pixels_ ? pixels_->width : 0; }
int GpuTexture::rootPixelHeight() const { return pixels_ ? pixels_->height : 0; }

std::uint32_t GpuTexture::getPixel32(int x, int y) const {
  if (disposed()) return 0;
  // Rounded because points times scale may land a hair beside the whole px they came from.
  int x0 = static_cast<int>(std::lround(region_.x * scale_)), y0 = static_cast<int>(std::lround(region_.y * scale_));
  int w = static_cast<int>(std::lround(nativeWidth())), h = static_cast<int>(std::lround(nativeHeight()));
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  int px = x0 + x, py = y0 + y;
  // Rounding start and size separately can reach past the root: x 0.5 and width 1.5 at scale 1
  // give start 1 and width 2, so x = 1 would read column 2 of a root 2 px wide.
  if (px >= pixels_->width || py >= pixels_->height) return 0;
  return pixels_->argb[static_cast<std::size_t>(py) * pixels_->width + px];
}

}  // namespace runtime
