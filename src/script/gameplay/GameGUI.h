#pragma once
// STAND-IN for the in-game HUD until the menus and HUD land: the calls the game core makes on it,
// counted, and a pause button that raises "buttonTriggered". It draws nothing. Made once by the
// game (which owns it) and kept for the run.
#include <memory>

#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script {

class Chest;
class Door;
class Game;
class Key;

// The HUD's pause button.
class PauseButton : public tavik::TK_ViewContainer {};

class GameGUI : public tavik::TK_ViewContainer {
 public:
  explicit GameGUI(Game* game);

  // The bars read the game's counters.
  void resetBars() { ++resets; }
  void updateTime() { ++timeUpdates; }
  void updateHealth() { ++healthUpdates; }
  void updateStars() { ++starUpdates; }
  // Fly the treasure or the key into the stars bar.
  void collectBays(Chest* chest);
  void collectKey(Key* key);
  // The key's clip to "Dynamic_Front" and its flight to the door.
  void useKey(Key* key, Door* door);

  // The pause button: "buttonTriggered" on its display object, heard by the game screen.
  PauseButton* btnPause;

  Game* game;
  int resets = 0;
  int timeUpdates = 0;
  int healthUpdates = 0;
  int starUpdates = 0;
  Chest* baysFlown = nullptr;
  Key* keyFlown = nullptr;
  Key* keyUsed = nullptr;

  void dispose() override;

 private:
  tavik::ViewPtr<PauseButton> pauseButton_;
};

}  // namespace script
