#pragma once

namespace script {

// The type tags that objects write into their bodies' user data under `type`.
class ObjectType {
 public:
  static constexpr const char* HERO = "hero";
  static constexpr const char* STAR = "star";
  static constexpr const char* KEY = "key";
  static constexpr const char* ENEMY = "enemy";
  static constexpr const char* BULLET = "bullet";
  static constexpr const char* ELEVATOR = "elevator";
  static constexpr const char* CHECK_POINT = "checkPoint";
  static constexpr const char* CHEST = "chest";
};

}  // namespace script
