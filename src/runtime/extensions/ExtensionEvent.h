#pragma once
#include <memory>
#include <string>

#include "runtime/Event.h"

namespace runtime {

// A notice of a native extension. The type names the notice; the extension fills what it has:
// a text payload (often JSON text), the kind of item it is about ("banner", "interstitial"),
// and a code and message for failures.
class ExtensionEvent : public Event {
 public:
  explicit ExtensionEvent(std::string type, std::string data = {}, std::string kind = {}, int code = 0,
                          std::string message = {})
      : Event(std::move(type)), data(std::move(data)), kind(std::move(kind)), code(code), message(std::move(message)) {}
  std::unique_ptr<Event> clone() const override { return std::make_unique<ExtensionEvent>(*this); }

  std::string data;
  std::string kind;
  int code = 0;
  std::string message;
};

}  // namespace runtime
