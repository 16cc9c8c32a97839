#pragma once
#include "runtime/DisplayObjectContainer.h"
#include "runtime/GraphicsOwner.h"

namespace runtime {

// A container with its own vector drawing, drawn beneath its children.
class Sprite : public GraphicsOwner<DisplayObjectContainer> {};

}  // namespace runtime
