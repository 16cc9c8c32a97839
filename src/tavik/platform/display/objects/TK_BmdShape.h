#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Matrix.h"
#include "runtime/Shape.h"
#include "tavik/platform/pools/Pooled.h"
#include "tavik/platform/textures/TK_BmdTexture.h"

namespace tavik {

class TK_Point;

// A pooled vector shape that paints one rasterised frame as a bitmap fill: over the frame's
// rectangle (so the clip's registration point sits at the shape's origin), over that rectangle
// cropped or resized, or over a polygon. Repainted only when a setting changes; a shape without
// a frame keeps its settings and paints nothing. Always owned through std::shared_ptr: take it
// with create() and give it back with dispose() once its user has removed it from its parent.
class TK_BmdShape : public runtime::Shape, public Pooled<TK_BmdShape, std::shared_ptr<TK_BmdShape>> {
 public:
  // A free shape (the one freed last) or a new one, painting the frame when one is given.
  static std::shared_ptr<TK_BmdShape> create(std::shared_ptr<TK_BmdTexture> frame = nullptr, bool smoothing = false);
  explicit TK_BmdShape(std::shared_ptr<TK_BmdTexture> frame = nullptr, bool smoothing = false);
  ~TK_BmdShape() override;

  // Clears the drawing and every setting (frame, smoothing, polygon, crop edges, fixed size,
  // transform, alpha, visibility) and files the shape in the pool; a second call does nothing.
  // The shape stays in its parent: the user removes it.
  void dispose();

  const std::shared_ptr<TK_BmdTexture>& frame() const { return frame_; }
  // Paints this frame; the fill's translation becomes the frame's rect.x, rect.y.
  void setFrame(std::shared_ptr<TK_BmdTexture> frame);
  // Moves the bitmap within the drawn area (which stays where it is).
  void translateMatrix(int tx, int ty);
  const runtime::Matrix& matrix() const { return matrix_; }

  // The fixed size of the drawn area, px (no scaling); 0 gives the frame's own size. Reads give
  // the fixed size, or when it is 0 the size of the shape as displayed.
  double width() const override;
  double height() const override;
  void setWidth(double v) override;
  void setHeight(double v) override;

  bool smoothing() const { return smoothing_; }
  // Repaints only when a frame is set.
  void setSmoothing(bool v);

  // Takes ownership of the points (pooled TK_Point, returned on dispose); the polygon replaces
  // the rectangle and takes precedence over crop edges.
  void setCustomShape(std::vector<TK_Point*> customShape);

  // Pixels cut from each edge of the drawn area; the picture does not move.
  int cropLeft() const { return cropLeft_; }
  int cropRight() const { return cropRight_; }
  int cropTop() const { return cropTop_; }
  int cropBottom() const { return cropBottom_; }
  void setCropLeft(int v);
  void setCropRight(int v);
  void setCropTop(int v);
  void setCropBottom(int v);
  bool cropMode() const { return cropMode_; }

  void redraw();
  // 0xAARRGGBB of the frame's bitmap at shape point (x, y), cut toward zero; 0 outside it or
  // without a frame.
  std::uint32_t getPixelColor(double x, double y) const;
  void setPosition(std::uint32_t x, std::uint32_t y);
  // The frame's pixels, or null.
  std::shared_ptr<runtime::BitmapData> bitmapData() const;

 private:
  void setCrop(int& edge, int v);
  void releaseCustomShape();

  int cropLeft_ = 0, cropRight_ = 0, cropTop_ = 0, cropBottom_ = 0;
  bool cropMode_ = false;
  std::shared_ptr<TK_BmdTexture> frame_;
  bool smoothing_ = false;
  double width_ = 0, height_ = 0;
  runtime::Matrix matrix_;
  bool useCustomShape_ = false;
  std::vector<TK_Point*> customShape_;
};

}  // namespace tavik
