#pragma once
// STAND-IN for the hero until the game objects land: the members the game core calls and reads,
// with the least behaviour that serves their contracts. A ball of radius 29 px (callback types
// HERO and CAN_SWITCH, continuous collision) and a push sensor (HERO_SENSOR) that follows it;
// it rolls at up to 250 px/s (25 px/s more each tick), jumps at 550 px/s from the ground, is hurt for 40 ticks (input locked
// for 20) and, once dead, leaves the physics space 5 (fast) or 25 ticks later. Hot: updated every
// tick. Positions in world px.
#include <cstdint>

#include "physics/Body.h"
#include "runtime/Point.h"
#include "script/gameplay/ContactPoint.h"
#include "tavik/platform/objects/TK_PhysicObject.h"

namespace tavik {
class TK_Tile;
}

namespace script {

class Monster;
class PushedObject;

class Hero : public tavik::TK_PhysicObject {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.Hero";
  static constexpr double RADIUS = 29;
  static constexpr double SPEED = 250;
  // The change of horizontal speed per tick towards the keys' speed, px/s.
  static constexpr double ACCELERATION = 25;
  static constexpr double JUMP_SPEED = 550;

  // The level's hero (the last one made and not destroyed), or null.
  static Hero* getInstance();
  // The hero's position in whole world px: written when it is made, when it respawns and on
  // every tick of its update until it has completed the level.
  static std::int32_t posX;
  static std::int32_t posY;

  // Knocked back at 200 px/s away from the point (none: no knock-back), hurt face, HeroDamage,
  // input locked for 20 ticks, `isHurt` for 40.
  void hurt(const ContactPoint& point);
  // `isDead` at once; the body leaves the space 5 (fast) or 25 ticks later.
  void dead(bool fast = false);
  // Alive again, still, at the point's x and 80 px above its y.
  void respawn(runtime::Point point);
  // The tick's movement from the three input flags; nothing while dead or in the exit.
  void moveHero(bool left, bool right, bool up);
  // The terrain tile under the hero, or null.
  void checkUphillMode(tavik::TK_Tile* tile);
  // A stomp (no horns, the point within 50 degrees of straight down): bounce, the monster dies,
  // false. Otherwise true unless the hero is already hurt.
  bool collideWithMonster(Monster* monster, physics::Vec2 point);
  // Into the exit: the body leaves the space, `isComplete`.
  void gotoExit(std::int32_t x, std::int32_t y);
  void smallJump();
  void collectReaction() {}
  // Only while left or right is held: the box becomes `pushedObject`.
  void pushBody(PushedObject* pushed);

  bool isDead = false;
  bool isHurt = false;
  bool isComplete = false;
  // True only on the tick a jump starts.
  bool enableExit = false;
  // Set by the collision rules; cleared at the end of each move.
  bool onTheLever = false;
  PushedObject* pushedObject = nullptr;
  physics::BodyPtr body;
  physics::BodyPtr sensor;
  // What the hero was last told (tests).
  tavik::TK_Tile* uphillTile = nullptr;
  int hurts = 0;

  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;
  void update() override;
  void destructor() override;

 protected:
  void constructor() override;
  void createView() override;

 private:
  bool onGround() const;
  void leaveSpace();

  bool left_ = false, right_ = false, up_ = false;
  int hurtTicks_ = 0;
  int lockTicks_ = 0;
  int deadTicks_ = -1;
  int jumpTicks_ = 0;
};

}  // namespace script
