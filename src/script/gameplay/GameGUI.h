#pragma once
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script {

class Chest;
class Door;
class Game;
class HealthBar;
class Key;
class PauseButton;
class StarsBar;
class TimeBar;

// The HUD over a running level, one row along the top of the game screen: the pause button, the
// hearts, the time bar and the stars bar. It keeps no numbers of its own: each update reads the
// game's counters when it is called. It also hosts the flights between the world and the HUD (a
// taken key into its slot left of the stars bar and from there to a locked door, a chest's
// treasure into the stars bar), which run on the objects' own tween pools, so they stop while the
// game is paused; the bars' own tweens run on the global tweener. Made once by the game, which
// owns it, and kept for the run.
class GameGUI : public tavik::TK_ViewContainer {
 public:
  // Where the four parts stand (px on the game screen).
  static constexpr double PAUSE_X = 32;
  static constexpr double PAUSE_Y = 30;
  static constexpr double HEALTH_X = 82;
  static constexpr double BARS_Y = 28;
  static constexpr double TIME_X = 208;
  static constexpr double STARS_X = 420;
  // The key's slot and the treasure's place, from the stars bar's position.
  static constexpr double KEY_SLOT_X = -55;
  static constexpr double KEY_SLOT_Y = 3;
  static constexpr double BAYS_X = 2;
  static constexpr double BAYS_Y = 1;
  // Ticks of the chest's pool from the treasure's flight to the treasure icon.
  static constexpr int BAYS_ICON_DELAY = 60;

  ~GameGUI() override;
  void dispose() override;

  // The bars from the game's totals; at each level start and restart, once they are set.
  void resetBars();
  void updateTime();
  void updateHealth();
  void updateStars();
  // The key's flight from its place into the key slot; the GUI adopts the key's clip.
  void collectKey(Key* key);
  // The key's clip moves into the world layer "Dynamic_Front" at the same screen point and flies
  // to the door.
  void useKey(Key* key, Door* door);
  // The treasure's flight from the chest into the stars bar; the treasure icon shows 60 ticks on.
  void collectBays(Chest* chest);

  PauseButton* btnPause = nullptr;
  Game* game;
  HealthBar* healthBar = nullptr;
  TimeBar* timeBar = nullptr;
  StarsBar* starsBar = nullptr;

 protected:
  friend class tavik::TK_View;
  explicit GameGUI(Game* game);

 private:
  tavik::ViewPtr<PauseButton> pauseOwner_;
  tavik::ViewPtr<HealthBar> healthOwner_;
  tavik::ViewPtr<TimeBar> timeOwner_;
  tavik::ViewPtr<StarsBar> starsOwner_;
};

}  // namespace script
