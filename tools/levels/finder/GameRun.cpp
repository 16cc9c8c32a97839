/*
 * Runs the game in this process one host frame at a time, hands it keys and reads back what a
 * search compares. frame() is the single step that playTo and playKeys loop over, with noteTaken
 * called between steps to gather goal bits in taken_. play can replace the keys midway; base_ then
 * carries the frames already played, so walkFrame keeps counting across players. state() gathers
 * the hero, the game and the run's result into one plain value.
 */
#include "levels/finder/GameRun.h"

#include <algorithm>
#include <cmath>

#include "app/GameProgram.h"
#include "runtime/Application.h"
#include "runtime/HeadlessHost.h"
#include "runtime/Log.h"
#include "script/controls/GameController.h"
#include "script/gameplay/Game.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/gear/Button.h"
#include "script/objects/gear/CheckPoint.h"
#include "script/objects/gear/Chest.h"
#include "script/objects/gear/Door.h"
#include "script/objects/gear/Exit.h"
#include "script/objects/gear/Lever.h"
#include "script/objects/gear/base/ICollectable.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/utils/TK_WalkPlayer.h"

namespace walkfinder {
namespace {

// How close the hero's centre comes to an object that it takes by touching, and to a point.
constexpr double REACH = script::Hero::BODY_RADIUS + 36;
constexpr double POINT_REACH = 40;

}  // namespace

// The options and the trace sink are set before the program starts, so that start-up already sees
// them; the host comes last because it is built on the program's stage.
GameRun::GameRun(const LevelToPlay& level, std::string recording, bool traces) {
  start_.level = level.level;
  start_.walkthrough = std::move(recording);
  if (level.fromFile) start_.levelDocuments[level.level] = level.document;
  start_.quitWhenDecided = true;
  if (!traces) runtime::setTraceSink([](std::string_view) {});
  program_ = std::make_unique<app::GameProgram>(start_, true);
  program_->startShell("");
  host_ = std::make_unique<runtime::HeadlessHost>(program_->stage());
}

// The host was built on the program's stage, so it goes before the program.
GameRun::~GameRun() {
  host_.reset();
  program_.reset();
}

// The quit request is checked before the step, so that an ended run is not driven further, and
// after it, so that the frame that ends the run already returns false.
bool GameRun::frame() {
  if (runtime::Application::instance().quitRequested()) return false;
  std::string error;
  host_->run(1, "", error);
  return !runtime::Application::instance().quitRequested();
}

bool GameRun::playTo(std::uint32_t frames, std::uint32_t maxFrames) {
  for (std::uint32_t i = 0; i <= maxFrames; ++i) {
    // Noted before the frame check, so taken_ is up to date when this returns true.
    noteTaken();
    script::Game* g = game();
    if (g && g->levelOpen() && controller() && controller()->player) {
      // For 0 frames the walk frame alone does not tell whether the level has begun to tick, so
      // ticks() must still be 0 as well.
      if (walkFrame() == frames && (frames > 0 || g->ticks() == 0)) return true;
      // The target has been passed and the game cannot be stepped back.
      if (walkFrame() > frames || (frames == 0 && g->ticks() > 0)) return false;
    }
    if (!frame()) return false;
  }
  return false;
}

script::Game* GameRun::game() const {
  tavik::TK_Core* core = tavik::TK_Core::getInstance();
  return core ? dynamic_cast<script::Game*>(core->game) : nullptr;
}

script::GameController* GameRun::controller() const {
  script::Game* g = game();
  return g ? dynamic_cast<script::GameController*>(g->controller()) : nullptr;
}

// With base_ at 100 and the player's timer at 7 this gives 107; without a player it is base_
// alone.
std::uint32_t GameRun::walkFrame() const {
  script::GameController* c = controller();
  return c && c->player ? base_ + static_cast<std::uint32_t>(c->player->timer) : base_;
}

std::uint8_t GameRun::flags() const {
  script::Game* g = game();
  if (!g) return 0;
  return static_cast<std::uint8_t>((g->leftKey ? leveltools::HOLD_LEFT : 0) | (g->upKey ? leveltools::HOLD_UP : 0) |
                                   (g->rightKey ? leveltools::HOLD_RIGHT : 0));
}

void GameRun::play(const leveltools::HeldKeys& keys) {
  script::GameController* c = controller();
  if (!c) return;
  const std::uint8_t before = flags();
  // Read before initSimulator, while the old player's timer still counts towards the frame
  // reached.
  base_ = walkFrame();
  c->initSimulator(leveltools::compileHeldKeys(keys, before));
}

void GameRun::watch(const GoalSet& goals) {
  watchObjects_ = goals.objects;
  resolved_ = false;
  watched_.clear();
}

// Adds one entry per goal object, in their order, because the index in watched_ is also the bit in
// taken_. An object of none of the kinds tested keeps Probe::Reach.
void GameRun::resolve() {
  resolved_ = true;
  for (const GoalObject& o : watchObjects_) {
    Watched w;
    w.id = o.id;
    w.x = o.x;
    w.y = o.y;
    // An id of 0 or less marks a bare point, which has no object to look up.
    if (o.id <= 0) {
      w.probe = Probe::Point;
      watched_.push_back(w);
      continue;
    }
    w.object = tavik::TK_GameObject::getObjectByID(static_cast<std::uint32_t>(o.id));
    if (auto* lever = dynamic_cast<script::Lever*>(w.object)) {
      w.probe = Probe::Lever;
      w.atStart = lever->flip();
    } else if (dynamic_cast<script::Button*>(w.object)) {
      w.probe = Probe::Button;
    } else if (auto* door = dynamic_cast<script::Door*>(w.object)) {
      w.probe = Probe::Door;
      w.atStart = door->opened();
    } else if (dynamic_cast<script::ICollectable*>(w.object)) {
      w.probe = Probe::Pickup;
    } else if (dynamic_cast<script::CheckPoint*>(w.object)) {
      w.probe = Probe::CheckPoint;
    } else if (dynamic_cast<script::Exit*>(w.object)) {
      w.probe = Probe::Exit;
    } else if (dynamic_cast<script::Chest*>(w.object)) {
      w.probe = Probe::Chest;
    }
    watched_.push_back(w);
  }
}

bool GameRun::isTaken(Watched& w) const {
  script::Game* g = game();
  script::Hero* hero = script::Hero::getInstance();
  // The hero's centre within `reach` of (x, y).
  auto heroWithin = [&](double x, double y, double reach) {
    return hero && std::hypot(script::Hero::posX - x, script::Hero::posY - y) <= reach;
  };
  // A point has no object, so it is answered before the null check below. heroWithin is false
  // without a hero, which guards hero->isDead.
  if (g && w.probe == Probe::Point) return heroWithin(w.x, w.y, POINT_REACH) && !hero->isDead;
  if (!g || !w.object) return false;
  // The id must still lead to the same object; if it leads nowhere or elsewhere the object counts
  // as gone, which for a pickup means collected.
  const bool alive =
      tavik::TK_GameObject::getObjectByID(static_cast<std::uint32_t>(w.id)) == w.object && !w.object->isDestroyed();
  switch (w.probe) {
    case Probe::Pickup: {
      auto* physic = dynamic_cast<tavik::TK_PhysicObject*>(w.object);
      return !alive || (physic && physic->bodies.empty());
    }
    case Probe::CheckPoint: return alive && static_cast<script::CheckPoint*>(w.object)->active();
    case Probe::Exit: return g->levelCompleted() || (hero && hero->isComplete);
    case Probe::Chest: return g->baysCollected || (alive && static_cast<script::Chest*>(w.object)->opened);
    case Probe::Lever: return alive && static_cast<script::Lever*>(w.object)->flip() != w.atStart;
    case Probe::Button:
    case Probe::Door: {
      // A button counts pressed by something else than the hero (a box left on it).
      const bool heroOn = heroWithin(w.object->x(), w.object->y(), REACH);
      const bool other =
          alive && (w.probe == Probe::Button ? static_cast<script::Button*>(w.object)->pushed && !heroOn
                                             : static_cast<script::Door*>(w.object)->opened() != w.atStart);
      // Counts calls, not time, so it relies on one noteTaken per frame. A single frame back in
      // the old state restarts it: 44 frames on, one off, and it needs another 45.
      w.held = other ? w.held + 1 : 0;
      return w.held >= HOLD_FRAMES;
    }
    case Probe::Point:
    case Probe::Reach:
      return alive && heroWithin(w.object->x(), w.object->y(), REACH) && !hero->isDead;
  }
  return false;
}

void GameRun::noteTaken() {
  if (!resolved_) {
    script::Game* g = game();
    if (!g || !g->levelOpen()) return;
    resolve();
  }
  // Bits are set and not cleared here, so a lever thrown back stays taken, and a taken object is
  // not probed again. taken_ has 64 bits, which bounds the objects that can be watched.
  for (std::size_t i = 0; i < watched_.size(); ++i)
    if (!(taken_ >> i & 1u) && isTaken(watched_[i])) taken_ |= std::uint64_t{1} << i;
}

RunState GameRun::state() const {
  RunState s;
  s.status = RunState::Playing;
  s.frame = walkFrame();
  s.flags = flags();
  s.taken = taken_;
  s.result = start_.result;
  script::Game* g = game();
  script::Hero* hero = script::Hero::getInstance();
  // The physics body gives position and velocity; without one the position comes from the hero's
  // static fields and the velocity stays 0.
  if (hero && hero->body) {
    const physics::Vec2 p = hero->body->position(), v = hero->body->velocity();
    s.x = p.x;
    s.y = p.y;
    s.vx = v.x;
    s.vy = v.y;
  } else {
    s.x = script::Hero::posX;
    s.y = script::Hero::posY;
  }
  s.onGround = hero && hero->onTheGround ? 1 : 0;
  // Clamped to fit one byte: a timer of 300 becomes 255, a negative one 0.
  s.jumpWait = hero ? static_cast<std::uint8_t>(std::clamp(hero->jumpTimer, 0, 255)) : 0;
  if (g) {
    s.health = g->healthAmount;
    s.digest = g->stateHash();
  }
  // The order of these tests matters: a decided result outranks a dead hero, so a completed level
  // is reported as Completed, with the digest stored in the result instead of the live one.
  if (start_.result.decided) {
    s.status = start_.result.completed ? RunState::Completed : RunState::Lost;
    s.digest = start_.result.stateHash;
  } else if ((hero && hero->isDead) || (g && g->heroDown())) {
    s.status = RunState::Dead;
  } else if (!g || !g->levelOpen()) {
    s.status = RunState::Lost;
  }
  return s;
}

RunState GameRun::playKeys(const leveltools::HeldKeys& keys) {
  // Ten keys handed over at frame 100 end at frame 110.
  const std::uint32_t end = walkFrame() + static_cast<std::uint32_t>(keys.size());
  play(keys);
  bool finishing = false;
  std::uint32_t still = 0, at = walkFrame();
  for (;;) {
    const bool more = frame();
    // Called before the return below, so that goals taken on the run's last frame still count.
    noteTaken();
    if (!more) return state();
    script::Hero* hero = script::Hero::getInstance();
    script::Game* g = game();
    if (!finishing) {
      if ((hero && hero->isDead) || (g && g->heroDown())) return state();
      if (hero && hero->isComplete) {
        // The single empty frame replaces whatever keys were left. From here on the end check is
        // skipped and the loop runs until frame() returns false or the stall limit is hit.
        play(leveltools::HeldKeys(1, 0));
        finishing = true;
        still = 0;
        continue;
      }
      if (walkFrame() >= end) return state();
    }
    // Each new walkthrough frame resets the stall count. Otherwise the 901st host frame in a row
    // without one stalls the run, or the 3001st while finishing, when the walkthrough has no more
    // keys to play.
    if (walkFrame() != at) {
      at = walkFrame();
      still = 0;
    } else if (++still > (finishing ? FINISH_FRAMES : STALL_FRAMES)) {
      RunState s = state();
      s.status = RunState::Stalled;
      return s;
    }
  }
}

}  // namespace walkfinder
