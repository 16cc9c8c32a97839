/*
 * Turns a frame and a set of drawing options into one bitmap fill. Setters store their value and
 * call redraw(), which picks a single way to paint: polygon first, then cropped rectangle, then
 * whole rectangle. The fill matrix places the bitmap while the outline is computed apart from it,
 * which is why cropping does not shift the picture. Shapes are recycled, so dispose() must reset
 * each setting that a later user could inherit.
 */
#include "tavik/platform/display/objects/TK_BmdShape.h"

#include "runtime/Numbers.h"
#include "tavik/platform/data/TK_Point.h"

namespace tavik {

std::shared_ptr<TK_BmdShape> TK_BmdShape::create(std::shared_ptr<TK_BmdTexture> frame, bool smoothing) {
  // Smoothing is set before the frame, because setFrame() paints at once and would otherwise use
  // the old value.
  return acquire([&](TK_BmdShape& shape) {
    shape.smoothing_ = smoothing;
    if (frame) shape.setFrame(std::move(frame));
  });
}

TK_BmdShape::TK_BmdShape(std::shared_ptr<TK_BmdTexture> frame, bool smoothing) : smoothing_(smoothing) {
  if (frame) setFrame(std::move(frame));
}

TK_BmdShape::~TK_BmdShape() { releaseCustomShape(); }

// Size and crop fields are written directly, since their setters would repaint. release() comes
// last: from then on the pool may hand the shape to another user.
void TK_BmdShape::dispose() {
  if (isPooled()) return;
  graphics().clear();
  matrix_ = {};
  frame_.reset();
  smoothing_ = false;
  releaseCustomShape();
  // A reused shape starts like a new one, whatever its last user set.
  cropLeft_ = cropRight_ = cropTop_ = cropBottom_ = 0;
  cropMode_ = false;
  width_ = height_ = 0;
  setMatrix({});
  setAlpha(1);
  setVisible(true);
  release();
}

void TK_BmdShape::releaseCustomShape() {
  for (TK_Point* p : customShape_) p->dispose();
  customShape_.clear();
  useCustomShape_ = false;
}

void TK_BmdShape::setFrame(std::shared_ptr<TK_BmdTexture> frame) {
  frame_ = std::move(frame);
  if (frame_) {
    // Lines the bitmap's top left pixel up with the frame's corner: with rect.x = -12, column 0 is
    // painted at x = -12. This replaces an offset set earlier by translateMatrix().
    matrix_.tx = frame_->rect.x;
    matrix_.ty = frame_->rect.y;
  }
  redraw();
}

void TK_BmdShape::translateMatrix(int tx, int ty) {
  matrix_.tx = tx;
  matrix_.ty = ty;
  redraw();
}

double TK_BmdShape::width() const { return width_ != 0 ? width_ : Shape::width(); }
double TK_BmdShape::height() const { return height_ != 0 ? height_ : Shape::height(); }

void TK_BmdShape::setWidth(double v) {
  width_ = v;
  redraw();
}

void TK_BmdShape::setHeight(double v) {
  height_ = v;
  redraw();
}

void TK_BmdShape::setSmoothing(bool v) {
  smoothing_ = v;
  if (frame_) redraw();
}

void TK_BmdShape::setCustomShape(std::vector<TK_Point*> customShape) {
  // The old points go back to their pool first, so the new list must not contain any of them. An
  // empty list still selects polygon mode and paints nothing.
  releaseCustomShape();
  customShape_ = std::move(customShape);
  useCustomShape_ = true;
  redraw();
}

void TK_BmdShape::setCropLeft(int v) { setCrop(cropLeft_, v); }
void TK_BmdShape::setCropRight(int v) { setCrop(cropRight_, v); }
void TK_BmdShape::setCropTop(int v) { setCrop(cropTop_, v); }
void TK_BmdShape::setCropBottom(int v) { setCrop(cropBottom_, v); }

void TK_BmdShape::setCrop(int& edge, int v) {
  edge = v;
  // Setting the last non-zero edge back to 0 returns the shape to painting the whole rectangle.
  cropMode_ = cropLeft_ != 0 || cropRight_ != 0 || cropTop_ != 0 || cropBottom_ != 0;
  redraw();
}

void TK_BmdShape::redraw() {
  runtime::Graphics& g = graphics();
  if (!frame_ || !frame_->bitmapData) {
    g.clear();
    return;
  }
  const runtime::Rectangle& r = frame_->rect;
  double w = runtime::toInt32(width_ != 0 ? width_ : r.width);
  double h = runtime::toInt32(height_ != 0 ? height_ : r.height);
  if (useCustomShape_) {
    g.clear();
    g.beginBitmapFill(frame_->bitmapData, &matrix_, false, smoothing_);
    if (!customShape_.empty()) {
      g.moveTo(customShape_.front()->x, customShape_.front()->y);
      for (std::size_t i = 1; i < customShape_.size(); ++i) g.lineTo(customShape_[i]->x, customShape_[i]->y);
      g.lineTo(customShape_.front()->x, customShape_.front()->y);
    }
    g.endFill();
  } else if (cropMode_) {
    // With r.x = -10, w = 40, a left crop of 5 and a right crop of 8, the fill starts at x = -5
    // and is 27 px wide.
    g.fillBitmapRect(frame_->bitmapData, &matrix_, smoothing_, r.x + cropLeft_, r.y + cropTop_,
                     w - (cropLeft_ + cropRight_), h - (cropTop_ + cropBottom_));
  } else {
    g.fillBitmapRect(frame_->bitmapData, &matrix_, smoothing_, r.x, r.y, w, h);
  }
}

std::uint32_t TK_BmdShape::getPixelColor(double x, double y) const {
  if (!frame_ || !frame_->bitmapData || frame_->bitmapData->disposed()) return 0;
  // Goes from shape space to bitmap space by the frame's corner alone, so crop edges, polygon and
  // translateMatrix() do not count. With rect.x = -12, x = -2.5 reads column 9.
  return frame_->bitmapData->getPixel32(runtime::toInt32(x - frame_->rect.x), runtime::toInt32(y - frame_->rect.y));
}

void TK_BmdShape::setPosition(std::uint32_t x, std::uint32_t y) {
  setX(x);
  setY(y);
}

std::shared_ptr<runtime::BitmapData> TK_BmdShape::bitmapData() const {
  return frame_ ? frame_->bitmapData : nullptr;
}

}  // namespace tavik
