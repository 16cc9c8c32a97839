#pragma once
// STAND-IN support for the level objects' stand-ins (the game objects land later, and this file
// goes with the stand-ins): a plain body and a flat picture of a given colour.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "physics/Body.h"
#include "physics/CallbackType.h"
#include "physics/Shape.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/gpu/GpuQuad.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script::stand_in {

// A dynamic body at (x, y) carrying the callback types; one that may not move is driven only by
// the velocities set on it.
inline physics::BodyPtr body(double x, double y, bool allowMovement, std::initializer_list<physics::CallbackType> types) {
  physics::BodyPtr b = physics::Body::create(physics::BodyType::Dynamic);
  b->setAllowMovement(allowMovement);
  b->setAllowRotation(allowMovement);
  for (physics::CallbackType t : types) b->addCallbackType(t);
  b->setPosition({x, y});
  return b;
}

inline void box(const physics::BodyPtr& b, double width, double height, bool sensor = false,
                physics::Vec2 centre = {}) {
  b->addBox(width, height, centre).setSensor(sensor);
}

inline void disc(const physics::BodyPtr& b, double radius, bool sensor = false) { b->addCircle(radius).setSensor(sensor); }

// A filled rectangle or disc of the colour centred on (0, y), added to the view container's
// back end in use (the GPU layer shows the disc as its bounding square).
inline void picture(tavik::TK_ViewContainer& view, std::uint32_t rgb, double width, double height, bool round = false,
                    double y = 0) {
  if (tavik::TK_View::gpuMode) {
    if (!view.gpuContainer) return;
    auto quad = std::make_shared<runtime::GpuQuad>(width, height, rgb);
    quad->setX(-width / 2);
    quad->setY(y - height / 2);
    quad->setTouchable(false);
    view.gpuContainer->addChild(quad);
    return;
  }
  if (!view.bmdContainer) return;
  auto shape = std::make_shared<runtime::Shape>();
  shape->graphics().beginFill(rgb);
  if (round) {
    for (int i = 0; i <= 24; ++i) {
      double a = i * 2 * M_PI / 24, x = std::cos(a) * width / 2, py = std::sin(a) * height / 2;
      if (i == 0) {
        shape->graphics().moveTo(x, py);
      } else {
        shape->graphics().lineTo(x, py);
      }
    }
  } else {
    shape->graphics().drawRect(-width / 2, -height / 2, width, height);
  }
  shape->graphics().endFill();
  shape->setY(y);
  view.bmdContainer->addChild(shape);
}

}  // namespace script::stand_in
