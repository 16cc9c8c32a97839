#pragma once
#include <memory>
#include <string>

#include "runtime/Point.h"

namespace runtime {

class GpuDisplayObject;

// The phases of a touch: a finger (or the mouse button) goes down ("began"), moves ("moved"),
// rests while another finger moves ("stationary") and lifts ("ended"); the mouse moving with
// its button up "hover"s.
struct GpuTouchPhase {
  static constexpr const char* BEGAN = "began";
  static constexpr const char* MOVED = "moved";
  static constexpr const char* STATIONARY = "stationary";
  static constexpr const char* ENDED = "ended";
  static constexpr const char* HOVER = "hover";
};

// One finger (id from 1) or the mouse (id 0) on the GPU layer's stage, in stage px. A touch
// keeps the target it began on until it ends; a hover's target is what lies under the pointer.
struct GpuTouch {
  int id = 0;
  std::string phase;
  double globalX = 0, globalY = 0;
  double previousGlobalX = 0, previousGlobalY = 0;
  std::weak_ptr<GpuDisplayObject> target;

  // The position in `space`'s coordinates (null: the stage's).
  Point getLocation(const GpuDisplayObject* space) const;
  // True when the target is `object` or lies inside it.
  bool isTouching(const GpuDisplayObject* object) const;
};

}  // namespace runtime
