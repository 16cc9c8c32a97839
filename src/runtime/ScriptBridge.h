#pragma once
#include <string>

#include "runtime/Value.h"

namespace runtime {

// Calls into a web page that hosts the program. This runtime always runs installed, so the
// bridge is absent: available() is false and call() throws.
class ScriptBridge {
 public:
  bool available() const { return false; }
  // Calls the page's function by name; throws runtime::Error when there is no page.
  Value call(const std::string& function, const Array& args = {});
};

}  // namespace runtime
