#pragma once
#include "runtime/gpu/GpuDisplayObjectContainer.h"

namespace runtime {

// The GPU layer's plain sprite container. As a touch group it answers a touch on any of its
// children as one piece: the container itself is the touch's target.
class GpuSprite : public GpuDisplayObjectContainer {
 public:
  bool touchGroup() const { return touchGroup_; }
  void setTouchGroup(bool v) { touchGroup_ = v; }

  GpuDisplayObject* hitTest(Point local) override {
    GpuDisplayObject* hit = GpuDisplayObjectContainer::hitTest(local);
    return hit && touchGroup_ ? this : hit;
  }

 private:
  bool touchGroup_ = false;
};

}  // namespace runtime
