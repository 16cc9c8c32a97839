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

// A filled rectangle or disc centred on the origin, added to the container; the display list
// only (null, nothing drawn, without a container: the GPU path shows no stand-in picture).
inline std::shared_ptr<runtime::Shape> picture(const std::shared_ptr<runtime::Sprite>& container, std::uint32_t rgb,
                                               double width, double height, bool round = false) {
  if (!container) return nullptr;
  auto shape = std::make_shared<runtime::Shape>();
  shape->graphics().beginFill(rgb);
  if (round) {
    for (int i = 0; i <= 24; ++i) {
      double a = i * 2 * M_PI / 24, x = std::cos(a) * width / 2, y = std::sin(a) * height / 2;
      if (i == 0) {
        shape->graphics().moveTo(x, y);
      } else {
        shape->graphics().lineTo(x, y);
      }
    }
  } else {
    shape->graphics().drawRect(-width / 2, -height / 2, width, height);
  }
  shape->graphics().endFill();
  container->addChild(shape);
  return shape;
}

}  // namespace script::stand_in
