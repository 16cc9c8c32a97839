#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/ClassRegistry.h"

namespace script {

// The class records of the level-object and background classes that the engine core registers
// by short name (the names of Assets::GAME_OBJECTS). The table in the source has one line per
// class the game has (`levelObject<Spring>(),`): the short name, the qualified name and the base's
// qualified name come from the C++ type (ObjectClass<Self, Base>, see LevelObject.h). A listed
// name without a class yet is left out: a level that names it has that object skipped by the
// loader, with a trace.
class ObjectClasses {
 public:
  // The records of the names of Assets::GAME_OBJECTS that the game has, in list order.
  static std::vector<runtime::ClassInfo> gameObjects();
  // The record of one short name, or none when the game has no such class.
  static std::optional<runtime::ClassInfo> find(std::string_view shortName);
};

}  // namespace script
