#pragma once
#include <array>
#include <string_view>

namespace script {

// The game's six bone animations, by name, with their documents (assets/animations/<name>.xml,
// compiled into the binary as they stand at build time).
class Animations {
 public:
  static constexpr const char* MONSTER_WING = "monsterWing";
  static constexpr const char* SPIDER = "spider";
  static constexpr const char* SPIDER_ON_WEB = "spiderOnWeb";
  static constexpr const char* SPIKE = "spike";
  static constexpr const char* SPITTER = "spitter";
  static constexpr const char* SPRING = "spring";
  static constexpr std::array<const char*, 6> NAMES{MONSTER_WING, SPIDER, SPIDER_ON_WEB, SPIKE, SPITTER, SPRING};

  // The embedded document of that animation; empty when the build has none.
  static std::string_view document(std::string_view name);
  // Reads each document into the engine's animation factory under its name, at scale 1. A
  // missing or broken document is named in a trace and left out (clips of it cannot be made);
  // the others are read all the same.
  static void init();
};

}  // namespace script
