/*
 * Finds which touches of an event concern a display object. The event's queries filter by phase,
 * then leave it to GpuTouch::isTouching to climb from the touch's target through its parents until
 * the object turns up.
 */
#include "runtime/gpu/GpuTouchEvent.h"

#include "runtime/gpu/GpuDisplayObject.h"
#include "runtime/gpu/GpuDisplayObjectContainer.h"

namespace runtime {

Point GpuTouch::getLocation(const GpuDisplayObject* space) const {
  if (!space) return {globalX, globalY};
  return space->globalToLocal({globalX, globalY});
}

bool GpuTouch::isTouching(const GpuDisplayObject* object) const {
  // Locking keeps the target alive during the climb; a target already destroyed counts as touching
  // nothing.
  std::shared_ptr<GpuDisplayObject> t = target.lock();
  if (!t || !object) return false;
  for (const GpuDisplayObject* o = t.get(); o; o = o->parent())
    if (o == object) return true;
  return false;
}

const GpuTouch* GpuTouchEvent::getTouch(const GpuDisplayObject* target, const std::string& phase) const {
  for (const GpuTouch& t : touches)
    if ((phase.empty() || t.phase == phase) && t.isTouching(target)) return &t;
  return nullptr;
}

std::vector<const GpuTouch*> GpuTouchEvent::getTouches(const GpuDisplayObject* target, const std::string& phase) const {
  // The pointers lead into this event's own touches, so they hold only while the event lives and
  // that vector stays unchanged.
  std::vector<const GpuTouch*> out;
  for (const GpuTouch& t : touches)
    if ((phase.empty() || t.phase == phase) && t.isTouching(target)) out.push_back(&t);
  return out;
}

}  // namespace runtime
