#pragma once
#include <string>

#include "runtime/extensions/NativeExtension.h"

namespace runtime {

// A dialog with a title, a message and one button that does not block: the program runs on
// behind it, and "alertButtonPressed" (data: the button's label) follows when it is pressed.
class NativeAlert : public NativeExtension {
 public:
  static constexpr const char* kClassName = "runtime.extensions.NativeAlert";
  static constexpr const char* BUTTON_PRESSED = "alertButtonPressed";

  virtual void show(const std::string& title, const std::string& message, const std::string& button) = 0;
  // True while an alert of this object waits for its button.
  virtual bool showing() const = 0;
};

}  // namespace runtime
