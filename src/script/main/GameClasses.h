#pragma once

namespace script {

// Registers the game's classes with the runtime's class registry by qualified name (factories
// for the display classes), so that they can be found by name: the art library's pictures, the
// game root the preloader makes, and the top-level classes that start-up files by short name. Classes that join the game
// later register here too. Calling it again changes nothing. Main thread.
class GameClasses {
 public:
  static void install();
};

}  // namespace script
