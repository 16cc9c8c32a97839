/*
 * Each crop setter stores its width and has applyCrop rebuild the whole quad from all four widths,
 * so the order in which the edges are set does not matter.
 */
#include "tavik/platform/display/objects/TK_GpuSprite.h"

#include "runtime/gpu/GpuTexture.h"

namespace tavik {

TK_GpuSprite::TK_GpuSprite(std::shared_ptr<runtime::GpuTexture> texture, bool smoothing)
    : runtime::GpuImage(std::move(texture)) {
  setSmoothing(smoothing);
}

void TK_GpuSprite::setCropLeft(int v) {
  cropLeft_ = v;
  applyCrop();
}

void TK_GpuSprite::setCropRight(int v) {
  cropRight_ = v;
  applyCrop();
}

void TK_GpuSprite::setCropTop(int v) {
  cropTop_ = v;
  applyCrop();
}

void TK_GpuSprite::setCropBottom(int v) {
  cropBottom_ = v;
  applyCrop();
}

void TK_GpuSprite::applyCrop() {
  // Keeps the divisions below from a zero size; the stored widths take effect at the next setter
  // call that finds a texture.
  if (!texture() || !(texture()->width() > 0) || !(texture()->height() > 0)) return;
  const double w = texture()->width(), h = texture()->height();
  // A 100 px wide texture cropped 10 left and 20 right spans x 10 to 80 and u 0.1 to 0.8.
  const double l = cropLeft_, r = w - cropRight_, t = cropTop_, b = h - cropBottom_;
  runtime::GpuVertexData& v = vertexData();
  v.setPosition(0, l, t);
  v.setPosition(1, r, t);
  v.setPosition(2, l, b);
  v.setPosition(3, r, b);
  v.setTexCoords(0, l / w, t / h);
  v.setTexCoords(1, r / w, t / h);
  v.setTexCoords(2, l / w, b / h);
  v.setTexCoords(3, r / w, b / h);
  onVertexDataChanged();
}

}  // namespace tavik
