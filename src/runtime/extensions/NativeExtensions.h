#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/extensions/NativeExtension.h"

namespace runtime {

// The native extensions of this build by class name. On the desktop only the alert is present
// (DesktopAlert); every other lookup gives null, so callers take their "absent" paths. Tests
// register fakes. Main thread only.
class NativeExtensions {
 public:
  // Makes the extension: a new instance or a shared one, as the extension needs.
  using Factory = std::function<std::shared_ptr<NativeExtension>()>;

  static void registerClass(const std::string& className, Factory factory);  // replaces
  static void unregisterClass(const std::string& className);
  static bool has(const std::string& className);
  // The extension of that class as T, or null when absent or of another kind.
  template <class T>
  static std::shared_ptr<T> find(const std::string& className) {
    return std::dynamic_pointer_cast<T>(make(className));
  }

 private:
  static std::shared_ptr<NativeExtension> make(const std::string& className);
};

}  // namespace runtime
