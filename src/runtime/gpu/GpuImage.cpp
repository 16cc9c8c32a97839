/*
 * Ties a quad to a texture: construction takes both size and pivot from it, while a later swap
 * takes only the pivot and leaves the size.
 */
#include "runtime/gpu/GpuImage.h"

#include "runtime/gpu/GpuTexture.h"

namespace runtime {

GpuImage::GpuImage(std::shared_ptr<GpuTexture> texture) : texture_(std::move(texture)) {
  readjustSize();
  takePivot();
}

void GpuImage::setTexture(std::shared_ptr<GpuTexture> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  takePivot();
}

void GpuImage::readjustSize() {
  if (texture_) {
    setRectangle(texture_->width(), texture_->height());
  } else {
    setRectangle(0, 0);
  }
}

void GpuImage::takePivot() {
  // A texture without a pivot leaves the present one unchanged.
  if (!texture_ || !texture_->hasPivot()) return;
  setPivotX(texture_->pivot().x);
  setPivotY(texture_->pivot().y);
}

}  // namespace runtime
