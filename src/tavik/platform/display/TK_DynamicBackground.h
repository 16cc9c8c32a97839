#pragma once
#include <string>

#include "runtime/ClassRegistry.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace tavik {

// The base of scrolling backgrounds: the world passes the camera position to update(). Made
// directly from its class (createInstance); the ViewPtr it comes in is its owner.
class TK_DynamicBackground : public TK_ViewContainer {
 public:
  static constexpr const char* QUALIFIED_NAME = "tavik.platform.display.TK_DynamicBackground";
  // The factory that a background class's ClassInfo holds.
  using Factory = ViewPtr<TK_DynamicBackground> (*)();

  TK_DynamicBackground() = default;

  // True when the class's direct base is TK_DynamicBackground (not through another class).
  static bool isExtends(const runtime::ClassInfo& backgroundClass);
  // A new instance of the class, its constructor() hook run; runtime::Error for a class
  // without a background factory.
  static ViewPtr<TK_DynamicBackground> createInstance(const runtime::ClassInfo& backgroundClass);
  // The class record of T, a direct subclass: register it with the class registry and
  // TK_Definitions.
  template <class T>
  static runtime::ClassInfo classInfo(std::string qualifiedName) {
    runtime::ClassInfo info;
    info.shortName = runtime::ClassRegistry::shortNameOf(qualifiedName);
    info.qualifiedName = std::move(qualifiedName);
    info.baseName = QUALIFIED_NAME;
    info.factory = Factory([]() -> ViewPtr<TK_DynamicBackground> { return TK_View::construct<T>(); });
    return info;
  }

  virtual void update(int x, int y);
};

}  // namespace tavik
