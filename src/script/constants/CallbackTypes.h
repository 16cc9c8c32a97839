#pragma once
#include "physics/CallbackType.h"

namespace script {

// The game's 22 physics callback types, numbered 0..21 in this order: bodies carry them and the
// collision rules filter on them. Each is a distinct type; TRANSITION is carried by nothing.
class CallbackTypes {
 public:
  static constexpr physics::CallbackType BOX{0};
  static constexpr physics::CallbackType BULLET{1};
  static constexpr physics::CallbackType CAN_SWITCH{2};
  static constexpr physics::CallbackType COLLECTABLE{3};
  static constexpr physics::CallbackType CHECK_POINT{4};
  static constexpr physics::CallbackType CHEST{5};
  static constexpr physics::CallbackType CLOUD{6};
  static constexpr physics::CallbackType DOOR{7};
  static constexpr physics::CallbackType ENEMY{8};
  static constexpr physics::CallbackType ELEVATOR{9};
  static constexpr physics::CallbackType EXIT{10};
  static constexpr physics::CallbackType HERO{11};
  static constexpr physics::CallbackType HERO_SENSOR{12};
  static constexpr physics::CallbackType GROUND{13};
  static constexpr physics::CallbackType LOCK{14};
  static constexpr physics::CallbackType LEVER{15};
  static constexpr physics::CallbackType ONE_WAY_PLATFORM{16};
  static constexpr physics::CallbackType SPIKES{17};
  static constexpr physics::CallbackType SPRING{18};
  static constexpr physics::CallbackType SAW{19};
  static constexpr physics::CallbackType SECRET{20};
  static constexpr physics::CallbackType TRANSITION{21};
};

}  // namespace script
