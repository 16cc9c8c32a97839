#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "levels/WalkthroughText.h"
#include "levels/finder/WalkthroughGoals.h"
#include "script/main/StartOptions.h"

namespace app {
class GameProgram;
}
namespace runtime {
class HeadlessHost;
}
namespace script {
class Game;
class GameController;
}  // namespace script
namespace tavik {
class TK_GameObject;
}

// The game played in this process exactly as `rollquest --headless --level N [--level-file F]
// --walkthrough W` plays it (the same start-up, shell, level flow and host), but one frame at a
// time, so that a search can look at it between frames, hand it further keys and fork it.
namespace walkfinder {

// The level a run plays: a slot and, for a document played in its place (as --level-file), its
// text, already checked.
struct LevelToPlay {
  std::int32_t level = 1;
  std::string document;
  bool fromFile = false;
};

// What a search compares of a run, taken between two frames. Plain data: it crosses pipes.
struct RunState {
  enum Status : std::uint32_t {
    Playing,    // the keys handed over are played, the level goes on
    Dead,       // the hero died
    Completed,  // the level was completed (the result below is the run's)
    Lost,       // the level was decided without being completed
    Stalled,    // the game stopped taking steps of the walkthrough
    Failed,     // the process running it was lost
  };
  Status status = Failed;
  std::uint32_t frame = 0;              // frames of the walkthrough played
  double x = 0, y = 0, vx = 0, vy = 0;  // the hero, world px and px/s
  std::uint8_t onGround = 0;
  std::uint8_t flags = 0;     // the keys the game holds (HeldKeys bits)
  std::uint8_t jumpWait = 0;  // ticks before the hero may jump again (255: more)
  double health = 0;
  std::uint64_t taken = 0;              // bit i: GoalSet::objects[i] taken
  std::uint64_t digest = 0;             // Game::stateHash
  script::StartOptions::Result result;  // when decided
};

class GameRun {
 public:
  // Starts the program with `recording` (a walkthrough document) as its walkthrough; no frame
  // runs yet. Game traces are dropped unless `traces`.
  GameRun(const LevelToPlay& level, std::string recording, bool traces = false);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // One frame of the host; false once the run has ended (the level decided).
  bool frame();
  // Frames until the level is open and `frames` frames of the walkthrough have been played
  // (none for 0: the level's first tick is still to come); false when the level ended or did
  // not open within `maxFrames` host frames.
  bool playTo(std::uint32_t frames, std::uint32_t maxFrames);

  script::Game* game() const;
  script::GameController* controller() const;
  const script::StartOptions& start() const { return start_; }
  // Frames of the walkthrough played so far.
  std::uint32_t walkFrame() const;
  // The keys the game's flags hold.
  std::uint8_t flags() const;
  // The next frames' keys from the frame reached on, taking over the flags as they are: the
  // walkthrough played is from then on the one played so far followed by `keys`.
  void play(const leveltools::HeldKeys& keys);

  // Watches the goals' objects (by id, as the loader gives them; a point by where it is), from
  // the first frame with the level open on. A pickup is taken when collected, a checkpoint when
  // active, a chest when opened, the exit with the level completed, a lever when it leans the
  // other way than at the start, a button once pressed with the hero away from it (a box left on
  // it) and a door once it stands the other way than at the start (opened or shut), each for
  // HOLD_FRAMES frames on end; any other object, and a point, when the hero's centre comes near
  // it.
  void watch(const GoalSet& goals);
  // Takes note of the objects taken since the last call (call it after every frame).
  void noteTaken();
  // The state as it stands (status Playing unless the level is decided or the hero dead).
  RunState state() const;
  // Plays `keys` from the frame reached and returns the state at their end, or where the hero
  // died or the level was decided first. Once the hero is in the exit the keys are dropped: the
  // walkthrough ends with one frame of no key and the run goes on to the level's decision, as a
  // replay of the walkthrough would (status Completed, `frame` the walkthrough's length).
  RunState playKeys(const leveltools::HeldKeys& keys);

  // Host frames a run may go without taking a step of its walkthrough before it counts as
  // stalled (the game paused), and that the end of a level may take once the hero is in the exit.
  static constexpr std::uint32_t STALL_FRAMES = 900;
  static constexpr std::uint32_t FINISH_FRAMES = 3000;
  // Frames a button stays pressed, or a door the other way, before it counts as taken.
  static constexpr std::uint32_t HOLD_FRAMES = 45;

 private:
  enum class Probe { Pickup, CheckPoint, Exit, Chest, Lever, Button, Door, Reach, Point };
  struct Watched {
    std::int32_t id = 0;
    tavik::TK_GameObject* object = nullptr;
    Probe probe = Probe::Reach;
    bool atStart = false;    // a lever's or a door's state when the level opened
    double x = 0, y = 0;     // a point's place
    std::uint32_t held = 0;  // frames on end a button or a door has been the other way
  };
  void resolve();
  bool isTaken(Watched& w) const;

  script::StartOptions start_;
  std::unique_ptr<app::GameProgram> program_;
  std::unique_ptr<runtime::HeadlessHost> host_;
  std::uint32_t base_ = 0;  // the walkthrough frame of the present player's first step
  std::vector<GoalObject> watchObjects_;
  bool resolved_ = false;
  std::vector<Watched> watched_;
  std::uint64_t taken_ = 0;
};

}  // namespace walkfinder
