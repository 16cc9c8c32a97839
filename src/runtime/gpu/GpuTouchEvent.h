#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "runtime/gpu/GpuTouch.h"

namespace runtime {

// "touch": sent to a touch's target and bubbling up its parents (GpuDisplayObject::
// dispatchBubbling). It carries every touch on the stage at that moment.
class GpuTouchEvent : public Event {
 public:
  static constexpr const char* TOUCH = "touch";

  explicit GpuTouchEvent(std::vector<GpuTouch> touches) : Event(TOUCH), touches(std::move(touches)) {}
  std::unique_ptr<Event> clone() const override { return std::make_unique<GpuTouchEvent>(*this); }

  // The first touch on `target` (or inside it) in that phase (empty: any phase), or null.
  const GpuTouch* getTouch(const GpuDisplayObject* target, const std::string& phase = {}) const;
  std::vector<const GpuTouch*> getTouches(const GpuDisplayObject* target, const std::string& phase = {}) const;
  // True when some touch is on `target` or inside it.
  bool interactsWith(const GpuDisplayObject* target) const { return getTouch(target) != nullptr; }

  std::vector<GpuTouch> touches;
};

}  // namespace runtime
