#pragma once
#include "runtime/EventDispatcher.h"
#include "runtime/extensions/ExtensionEvent.h"

namespace runtime {

// The base of every native extension. Its notices (ExtensionEvent) arrive on the main thread.
// Extensions are found by class name in NativeExtensions; a missing one is simply absent.
class NativeExtension : public EventDispatcher {
 public:
  ~NativeExtension() override = default;
};

}  // namespace runtime
