#pragma once
#include <memory>

#include "runtime/gpu/GpuQuad.h"

namespace runtime {

class GpuTexture;

// A quad showing a texture, sized to it. An image takes the pivot of each texture it is given
// when the texture has one (atlas entries). A null or disposed texture draws nothing.
class GpuImage : public GpuQuad {
 public:
  explicit GpuImage(std::shared_ptr<GpuTexture> texture);

  const std::shared_ptr<GpuTexture>& texture() const { return texture_; }
  // Swaps the texture without resizing the quad (see readjustSize).
  void setTexture(std::shared_ptr<GpuTexture> texture);
  // The quad to the texture's size (0 x 0 without one), texture coordinates over all of it.
  void readjustSize();
  // Bilinear sampling when drawn larger or turned (where the renderer offers it); default on.
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool v) { smoothing_ = v; }

 protected:
  const GpuTexture* drawnTexture() const override { return texture_.get(); }
  bool drawnSmoothly() const override { return smoothing_; }

 private:
  void takePivot();
  std::shared_ptr<GpuTexture> texture_;
  bool smoothing_ = true;
};

}  // namespace runtime
