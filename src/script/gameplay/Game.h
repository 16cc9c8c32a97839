#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "runtime/Point.h"
#include "script/gameplay/ContactPoint.h"
#include "script/objects/base/ObjectContext.h"
#include "tavik/platform/core/TK_Game.h"

namespace tavik {
class TK_Core;
class TK_GameObject;
class TK_MapOptions;
class TK_PhysicOptions;
class TK_Tile;
}  // namespace tavik

namespace script {

class CheckPoint;
class Chest;
class Collider;
class IGameBackground;
class Exit;
class GameController;
class GameGUI;
class GameObjectWithSound;
class Hero;
class ICollectable;
class Key;
class SpikeBall;
class Star;
struct SoundRecord;

// The level in play: the game object that the game screen shows. It holds the open level's
// counters (health in half hearts, stars, keys, time in whole seconds), the hero's three input
// flags and the HUD, applies the rules' damage, deaths, pickups and checkpoints, and raises
// "tk_levelCompleted" and "tk_gameOver" on onGameEvent. Made once by the level flow, which owns
// it; every hook is legal with no level open (it then does nothing). Main thread.
//
// One tick (every stage frame while the game runs), in this order:
//   1. input    timeStamp moves on; a walkthrough in play sets the flags; the hero's moveHero
//               with the flags and checkUphillMode with the terrain tile under it;
//   2. physics  one step of 1/45 s; the collision rules run when it returns;
//   3. objects  update() of the hot, then the dynamic objects;
//   4. camera   rectangles, tiles camera, objects camera, layers, level background;
//   5. tweener  one step of `tweener` (the flow's delays, the rules' fades and timeouts);
//   6. clips    the game's clip controller;
//   7. game     a walkthrough being recorded begins the frame of the next tick; the level
//               background's clouds drift one step; the level's clock: every 60 ticks one
//               second more (until the level is completed) and the HUD's time.
//
// Rules of this game object:
//   - damage: reduceHealth takes half a heart; a death takes a whole heart (never below 0); a
//     hurt that leaves no health is a death. A dead or finished hero is neither hurt nor killed
//     again (until its respawn, or the next level start).
//   - respawn point: the last checkpoint touched, else where the hero stood at the level start.
//   - sounds: a star plays CatchStar, or LastStar when it was the last one the exit needed; the
//     exit's opening plays Lock; a key plays KeyCollect.
//   - the time limit: time past it only costs the time star; play goes on.
//
// Stage events for the shell (plain events on the runtime stage):
//   - "Show_Control": when play of a level starts or resumes (every startGame() with a level
//     open that is neither completed nor lost);
//   - "Hide_Control": at every pause with a level open (the pause window, the level-complete
//     window, game over), and at the exit (raised by the collision rules);
//   - "Show_Banner" when a menu screen ("Main", "Levels") shows, "Hide_Banner" when a change
//     from a menu to the "Game" screen starts (so the level's "Show_Control" comes after it),
//     "Show_Inter" when the next level is asked for: raised by the level flow.
class Game : public tavik::TK_Game {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.gameplay.Game";
  static constexpr double HURT_DAMAGE = 0.5;
  static constexpr double DEATH_DAMAGE = 1;
  static constexpr std::int32_t TICKS_PER_SECOND = 60;

  // New at every tick (no two consecutive ticks share one); wraps around.
  static std::int32_t timeStamp;

  Game();
  ~Game() override;

  // Once: the engine's game base (core, options), then the HUD and the collision rules.
  void create(std::unique_ptr<tavik::TK_Core> core, std::unique_ptr<tavik::TK_MapOptions> mapOptions,
              std::unique_ptr<tavik::TK_PhysicOptions> physicOptions);
  // Replaces the open level by the document's (a bad document throws LevelDocumentError and
  // leaves the open level as it was) and starts its counters afresh with full health.
  void openLevel(std::string_view document, std::uint32_t level);
  // The open level back to its start, full health, counters afresh; the game tweener emptied.
  void restartLevel() override;
  // Closes the open level; the game tweener emptied.
  void clear() override;
  void startGame() override;
  void pauseGame() override;

  // The hero back in play at the respawn point with its bodies in the physics space and the
  // spike balls marked for it back at their start; health is kept; no startGame follows.
  void respawn();
  // Raises {type: "tk_levelCompleted"} once per level.
  void completeLevel();
  void reduceHealth(const ContactPoint& point);
  // A death: the hero is already hurt and dead.
  void spikesCollide();
  // A death: the hero dies (at once when crushed).
  void killHero(const ContactPoint& point, bool crushed);
  // The new respawn point: the checkpoint is activated and the one before deactivated.
  void setCheckPoint(CheckPoint* checkPoint);
  // The pickup's collectedBy: for a star collectStar, for a key collectKey.
  void collectObject(ICollectable* collectable);
  // A star: collected, counted, the exit needs one less, a star effect where it was.
  void collectStar(Star& star);
  // A key: collected, carried and flown into the HUD. Keys are carried in pick-up order;
  // `collectedKey` is the oldest one carried (null when none).
  void collectKey(Key& key);
  // The lock rule has taken `collectedKey`: the next key carried becomes `collectedKey`.
  void keyUsed();
  // The object's position in stage px.
  runtime::Point getGlobalObjectXY(const tavik::TK_GameObject* object) const;
  // A digest of the open level's state: every body in the physics space (position, rotation,
  // velocity and spin, bit for bit, in no order) and the level's counters and the hero's flags.
  // The same walkthrough of a level gives the same digest on every run.
  std::uint64_t stateHash() const;

  GameGUI* gui = nullptr;
  std::int32_t healthTotal = 3;
  double healthAmount = 0;
  std::uint32_t starsTotal = 1;
  std::uint32_t starsCollected = 0;
  std::uint32_t starsForExit = 0;
  std::uint32_t timeTotal = 1;
  std::uint32_t timeElapsed = 0;
  bool baysCollected = false;
  Key* collectedKey = nullptr;
  bool leftKey = false;
  bool rightKey = false;
  bool upKey = false;

  // The open level's number (1 to 30), or 0 with none open.
  std::uint32_t levelNumber() const { return levelNumber_; }
  bool levelOpen() const { return levelNumber_ != 0; }
  bool levelCompleted() const { return completed_; }
  // A death of the present life has been counted.
  bool heroDown() const { return deathCounted_; }
  Hero* hero() const { return hero_; }
  Exit* exit() const { return exit_; }
  Collider* collider() const { return collider_.get(); }
  runtime::Point respawnPoint() const { return respawnPoint_; }
  // Ticks played in the open level.
  std::uint32_t ticks() const { return ticks_; }

  void onObjectEntered(tavik::TK_GameObject* object) override;

  // What the level's objects tell the game as they enter it (their enteredGame hooks): the level's
  // exit (the first one entered), one star more, a chest whose treasure goes to the HUD, a source
  // of positional sounds, a spike ball that the hero's respawn may put back.
  void exitEntered(Exit& exit);
  void starEntered() { ++starsInLevel_; }
  void chestEntered(Chest& chest);
  void soundSourceEntered(GameObjectWithSound& source);
  void spikeBallEntered(SpikeBall& ball) { spikeBalls_.push_back(&ball); }
  // A spike ball whose life ends leaves the respawn list.
  void spikeBallLeft(SpikeBall& ball);
  // The sounds the level's objects play.
  const ObjectSounds& sounds() const { return sounds_; }

 protected:
  void onTickInput() override;
  void onTick() override;
  void onMapLoaded() override;

 private:
  void startLevelCounters();
  void forgetLevel();
  void watch(tavik::TK_GameObject* object);
  void death();
  bool heroPlaying() const;
  void raiseStage(const char* type) const;
  void raiseFlow(const char* type);
  void onChestCollect(tavik::TK_GameObject* chest);
  void onPlaySound(const SoundRecord& record);
  tavik::TK_Tile* tileUnderHero() const;
  // The camera's background as a game background (null when it is none). The cast is made
  // again only when the background's address or dynamic type changed, which decide its result.
  IGameBackground* gameBackground();

  ObjectSounds sounds_;
  tavik::ViewPtr<GameGUI> guiOwner_;
  std::unique_ptr<Collider> collider_;
  std::uint32_t levelNumber_ = 0;
  std::uint32_t ticks_ = 0;
  struct BackgroundCast {
    const void* of = nullptr;
    const std::type_info* type = nullptr;
    IGameBackground* as = nullptr;
  } backgroundCast_;
  bool loading_ = false;
  bool completed_ = false;
  bool deathCounted_ = false;
  Hero* hero_ = nullptr;
  Exit* exit_ = nullptr;
  CheckPoint* checkPoint_ = nullptr;
  runtime::Point respawnPoint_;
  std::uint32_t starsInLevel_ = 0;
  std::vector<SpikeBall*> spikeBalls_;
  std::vector<Key*> heldKeys_;  // the keys carried, oldest first
  std::vector<tavik::TK_GameObject*> entering_;
};

}  // namespace script
