#pragma once
#include <memory>

#include "runtime/Event.h"

namespace runtime {

// One touch point's events (only while the stage's touch-point input is on), delivered like
// mouse events to the topmost input target under the finger. Positions in px.
class TouchEvent : public Event {
 public:
  static constexpr const char* TOUCH_BEGIN = "touchBegin";
  static constexpr const char* TOUCH_END = "touchEnd";
  static constexpr const char* TOUCH_MOVE = "touchMove";
  // To the object the finger was over, when it moves onto something that is not part of it.
  static constexpr const char* TOUCH_OUT = "touchOut";

  TouchEvent(std::string type, int touchPointID, bool isPrimaryTouchPoint, double stageX, double stageY,
             double localX, double localY)
      : Event(std::move(type)), touchPointID(touchPointID), isPrimaryTouchPoint(isPrimaryTouchPoint),
        stageX(stageX), stageY(stageY), localX(localX), localY(localY) {}
  std::unique_ptr<Event> clone() const override { return std::make_unique<TouchEvent>(*this); }

  int touchPointID;          // stable while the finger is down
  bool isPrimaryTouchPoint;  // the first finger down while no other was
  double stageX, stageY;
  double localX, localY;
};

}  // namespace runtime
