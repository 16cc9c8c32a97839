#pragma once
#include "runtime/extensions/NativeExtension.h"

namespace runtime {

// Starts the phone build's analytics core from its own configuration file; nothing more is
// asked of it.
class AnalyticsStartup : public NativeExtension {
 public:
  static constexpr const char* kClassName = "runtime.extensions.AnalyticsStartup";
  virtual void start() = 0;
};

}  // namespace runtime
