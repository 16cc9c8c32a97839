#pragma once
#include <vector>

#include "runtime/ClassRegistry.h"

namespace script {

// The level-object classes of the game by short name (the names level documents give in
// `className`), each with its pool factory, in the order of Assets::GAME_OBJECTS; classes that
// level documents never name (StarEffect) follow. The engine core registers them
// (TK_Core::registerClasses); the backgrounds of that list are not objects and are not here.
class GameObjects {
 public:
  static const std::vector<runtime::ClassInfo>& classes();
};

}  // namespace script
