#pragma once
#include "runtime/ClassRegistry.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace tavik {

// The base of scrolling backgrounds: the world passes the camera position to update().
class TK_DynamicBackground : public TK_ViewContainer {
 public:
  TK_DynamicBackground() = default;

  // True when the class's direct base is TK_DynamicBackground (not through another class).
  static bool isExtends(const runtime::ClassInfo& backgroundClass);
  virtual void update(int x, int y);
};

}  // namespace tavik
