#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Point.h"
#include "runtime/Rectangle.h"

struct SDL_Texture;

namespace runtime {

class BitmapData;
class GpuCanvas;

// A texture of the GPU display layer. A root texture holds pixels copied from a bitmap (its
// size in points is the bitmap's px divided by its scale); a sub-texture is a region of a root
// (an atlas entry) and keeps that root alive. A quad of a texture spans the texture's own size
// (there are no trimmed frames). An atlas may give a texture a pivot: the registration point,
// in the texture's points, that images of it take as their pivot. The pixels reach each canvas
// they are drawn on once per upload. Shared through std::shared_ptr; main thread only.
class GpuTexture {
 public:
  // A root texture of the bitmap's pixels. ArgumentError for a disposed bitmap or a scale that
  // is not a positive number.
  static std::shared_ptr<GpuTexture> fromBitmapData(const BitmapData& bitmap, double scale = 1);
  // The part `region` (in `parent`'s points) of `parent`; ArgumentError when it is empty or
  // reaches outside the parent.
  static std::shared_ptr<GpuTexture> fromTexture(const std::shared_ptr<GpuTexture>& parent, const Rectangle& region);
  ~GpuTexture();
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  // Size in points.
  double width() const { return region_.width; }
  double height() const { return region_.height; }
  // Size in px.
  double nativeWidth() const { return region_.width * scale_; }
  double nativeHeight() const { return region_.height * scale_; }
  double scale() const { return scale_; }
  // This texture's rectangle in its root's points (a root's is (0, 0, width, height)).
  const Rectangle& region() const { return region_; }
  bool isRoot() const { return root_ == nullptr; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  bool hasPivot() const { return hasPivot_; }
  Point pivot() const { return pivot_; }
  void setPivot(Point p);

  // New pixels for the root (this texture's root when it is a sub-texture) from a bitmap of the
  // same size in px; every sub-texture shows them. ArgumentError for another size or a
  // disposed bitmap.
  void uploadBitmapData(const BitmapData& bitmap);
  // Frees the root's pixels: every texture of that root then draws nothing.
  void dispose();
  bool disposed() const;

  // runtime-internal
  // (u, v) over this texture to (u, v) over its root.
  Point rootTexCoords(double u, double v) const;
  // The root's pixels on `canvas`, uploaded when they changed; null when there are none. On a
  // software canvas the texture has two transparent columns and rows more, right and below,
  // which the painter needs to sample every texel.
  SDL_Texture* sdlTexture(GpuCanvas& canvas) const;
  // The root's size in px.
  int rootPixelWidth() const;
  int rootPixelHeight() const;
  // 0xAARRGGBB (straight alpha) of a pixel of this texture, in its own px; 0 outside.
  std::uint32_t getPixel32(int x, int y) const;

 private:
  struct Pixels;
  GpuTexture() = default;
  std::shared_ptr<Pixels> pixels_;      // shared by a root and its sub-textures
  std::shared_ptr<GpuTexture> root_;    // null for a root
  Rectangle region_;
  double scale_ = 1;
  std::string name_;
  Point pivot_;
  bool hasPivot_ = false;
};

}  // namespace runtime
