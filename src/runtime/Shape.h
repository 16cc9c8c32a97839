#pragma once
#include "runtime/DisplayObject.h"
#include "runtime/GraphicsOwner.h"

namespace runtime {

// A vector drawing without children. Takes no pointer input itself: a hit goes to its parent.
class Shape : public GraphicsOwner<DisplayObject> {};

}  // namespace runtime
