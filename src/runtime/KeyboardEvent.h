#pragma once
#include <memory>

#include "runtime/Event.h"

namespace runtime {

// Key events, dispatched on the stage. keyCode: Left 37, Up 38, Right 39, Down 40, Enter 13,
// Esc 27, Space 32, letters and digits as upper-case ASCII, F1.. 112.. (see KeyCodes).
// charCode: the character typed, 0 for keys without one.
class KeyboardEvent : public Event {
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  KeyboardEvent(std::string type, int keyCode, int charCode = 0, bool shiftKey = false, bool ctrlKey = false,
                bool altKey = false)
      : Event(std::move(type)), keyCode(keyCode), charCode(charCode), shiftKey(shiftKey), ctrlKey(ctrlKey),
        altKey(altKey) {}
  std::unique_ptr<Event> clone() const override { return std::make_unique<KeyboardEvent>(*this); }

  int keyCode;
  int charCode;
  bool shiftKey, ctrlKey, altKey;
};

}  // namespace runtime
