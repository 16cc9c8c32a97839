#pragma once
#include <cstdint>

#include "physics/InteractionListener.h"
#include "physics/PreListener.h"
#include "script/gameplay/ContactPoint.h"

namespace physics {
class Space;
}

namespace script {

class Exit;
class Game;
class Hero;

// The collision rules: 21 interaction listeners (the enemy rule and the lever rule listen from the
// step a touch begins as well as to the later ones) and 2 pre-listeners on the game's physics space
// that turn contacts into calls on the hero, the level objects and the game (damage, deaths,
// crushing, pickups, checkpoints, keys and locks, chests, clouds, springs, levers, pushed boxes,
// secret walls and the exit). Each rule keeps its event, its pair of callback types, its order
// and its common conditions here; what a level object does is the one hook of LevelObject (or of
// its contract: Monster, PushedObject, ICollectable) that the rule calls on the owner of the
// touching body, found with owner<T>. A new class overrides hooks; the rules do not change. The
// listeners run when a physics step returns (the pre-listeners inside it) and may take bodies
// out of the space; tweens and timeouts go on the game's tweener, so they pause with the game.
// Made once by the game with its space, which outlives it; the listeners leave the space with
// the collider. Positions compared are the objects' view positions (world px, y down).
class Collider {
 public:
  static constexpr std::int32_t ELEVATOR_KILL_COEFF = 8;
  static constexpr std::int32_t DOOR_KILL_COEFF = 7;
  static constexpr std::int32_t LISTENERS = 21;
  static constexpr std::int32_t PRE_LISTENERS = 2;

  Collider(Game& game, physics::Space& physicSpace);
  ~Collider();
  Collider(const Collider&) = delete;
  Collider& operator=(const Collider&) = delete;

  // The level's hero and exit (either may be null: the rules that need one then do nothing).
  // The first call registers the listeners, in the order of the rules; later calls (the next
  // levels, on the same space) only replace the hero and the exit.
  void init(Hero* hero, Exit* exit);

  Hero* hero() const { return hero_; }
  Exit* exit() const { return exit_; }
  bool registered() const { return registered_; }

 private:
  void addListener(physics::InteractionEvent event, physics::InteractionKind kind, physics::CallbackType typeA,
                   physics::CallbackType typeB, physics::InteractionHandler handler);
  void addPreListener(physics::InteractionKind kind, physics::CallbackType typeA, physics::CallbackType typeB,
                      physics::PreHandler handler);
  static ContactPoint getCollidePoint(const physics::InteractionReport& report);
  // The hero's body is the report's first body, and the hero is there to be called.
  bool heroReport(const physics::InteractionReport& report) const;

  void checkPoint(const physics::InteractionReport& report);
  void collect(const physics::InteractionReport& report);
  void secret(const physics::InteractionReport& report);
  void exitReached(const physics::InteractionReport& report);
  void lock(const physics::InteractionReport& report);
  void spikes(const physics::InteractionReport& report);
  void cloud(const physics::InteractionReport& report);
  void enemy(const physics::InteractionReport& report);
  void elevator(const physics::InteractionReport& report);
  void door(const physics::InteractionReport& report);
  void saw(const physics::InteractionReport& report);
  void pushBox(const physics::InteractionReport& report);
  void leaveBox(const physics::InteractionReport& report);
  void enemyHazard(const physics::InteractionReport& report);
  void enemyBox(const physics::InteractionReport& report);
  void bullet(const physics::InteractionReport& report);
  void spring(const physics::InteractionReport& report);
  void lever(const physics::InteractionReport& report);
  physics::PreAnswer chest(const physics::PreReport& report);
  physics::PreAnswer oneWayPlatform(const physics::PreReport& report);

  Game& game_;
  physics::Space& space_;
  Hero* hero_ = nullptr;
  Exit* exit_ = nullptr;
  bool registered_ = false;
  std::vector<physics::InteractionListener> listeners_;
  std::vector<physics::PreListener> preListeners_;
};

}  // namespace script
