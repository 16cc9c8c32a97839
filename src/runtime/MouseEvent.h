#pragma once
#include <memory>

#include "runtime/Event.h"

namespace runtime {

// Pointer events of the mouse, delivered to the topmost input target under the pointer
// (the stage when nothing else is hit). Positions in px.
class MouseEvent : public Event {
 public:
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* CLICK = "click";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* MOUSE_OVER = "mouseOver";
  static constexpr const char* MOUSE_OUT = "mouseOut";
  // To the object pressed, when the button is let go over something that is not part of it.
  static constexpr const char* RELEASE_OUTSIDE = "releaseOutside";

  MouseEvent(std::string type, double stageX, double stageY, double localX, double localY, bool buttonDown)
      : Event(std::move(type)), stageX(stageX), stageY(stageY), localX(localX), localY(localY),
        buttonDown(buttonDown) {}
  std::unique_ptr<Event> clone() const override { return std::make_unique<MouseEvent>(*this); }

  double stageX, stageY;  // on the stage
  double localX, localY;  // in the target's space
  bool buttonDown;
};

}  // namespace runtime
