#pragma once
#include <memory>
#include <string>

#include "runtime/Event.h"

namespace script {

// The notice of the menu buttons, raised on the button itself (it does not bubble): "buttonPressed"
// when a press is taken, "buttonTriggered" when the press has run its course.
class ButtonEvent : public runtime::Event {
 public:
  static constexpr const char* PRESSED = "buttonPressed";
  // Sent by no button of this game.
  static constexpr const char* RELEASED = "buttonReleased";
  static constexpr const char* TRIGGERED = "buttonTriggered";

  explicit ButtonEvent(std::string type) : runtime::Event(std::move(type)) {}
  std::unique_ptr<runtime::Event> clone() const override { return std::make_unique<ButtonEvent>(*this); }
};

}  // namespace script
