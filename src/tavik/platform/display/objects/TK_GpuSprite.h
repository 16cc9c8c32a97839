#pragma once
#include <memory>

#include "runtime/gpu/GpuImage.h"

namespace tavik {

// A GPU-layer image of one texture whose four edges can be cropped: each crop width counts px
// of the texture inward from its edge (0 by default, used without any range test). Cropping
// rewrites the corners' positions and texture coordinates in place; the pivot does not move, so
// the rest of the picture stays where it was. A sprite without a texture keeps the values and
// draws nothing. Owned through std::shared_ptr.
class TK_GpuSprite : public runtime::GpuImage {
 public:
  explicit TK_GpuSprite(std::shared_ptr<runtime::GpuTexture> texture, bool smoothing = true);

  int cropLeft() const { return cropLeft_; }
  void setCropLeft(int v);
  int cropRight() const { return cropRight_; }
  void setCropRight(int v);
  int cropTop() const { return cropTop_; }
  void setCropTop(int v);
  int cropBottom() const { return cropBottom_; }
  void setCropBottom(int v);

 private:
  void applyCrop();
  int cropLeft_ = 0, cropRight_ = 0, cropTop_ = 0, cropBottom_ = 0;
};

}  // namespace tavik
