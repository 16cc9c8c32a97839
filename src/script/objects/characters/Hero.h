#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "physics/Body.h"
#include "physics/Material.h"
#include "runtime/Point.h"
#include "script/gameplay/ContactPoint.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/media/TK_SoundChannel.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/tweener/TweenTarget.h"

namespace tavik {
class TK_Tile;
}

namespace script {

class Monster;
class PushedObject;

// The player's ball, one per level, hot (updated every tick wherever the camera is). Two bodies:
// `body`, a dynamic circle of radius 29 px (mass 6, continuous collision, HERO and CAN_SWITCH,
// type "hero") that rolls and jumps under the three input flags the game hands moveHero() each
// tick, and `sensor`, a sensor circle of radius 31 px (HERO_SENSOR) that the hero puts at its
// position every update. The views (HeroBody under HeroFace in `container`) follow the body in
// update(); the hero registers no view with its bodies. Speeds in px/s, spins in rad/s
// (positive: clockwise, rolling right), durations in ticks, angles by the game's convention
// (0 straight down, +90 right, -90 left, ±180 up).
class Hero : public ObjectClass<Hero, tavik::TK_PhysicObject> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.Hero";

  static constexpr double BODY_RADIUS = 29;
  static constexpr double SENSOR_RADIUS = 31;
  static constexpr double BODY_MASS = 6;
  static constexpr double MOVING_SPEED = 340;
  static constexpr double MIN_AIR_SPEED = 180;
  static constexpr double MAX_AIR_SPEED = 250;
  static constexpr double LEVER_SPEED = 250;
  static constexpr double ACCELERATION = 0.1;
  static constexpr double UPHILL_ACCELERATION = 0.25;
  static constexpr double PUSHING_SPEED_COEFF = 0.8;
  static constexpr double JUMP_VELOCITY = -550;
  static constexpr double MIN_JUMP_VELOCITY = -520;
  static constexpr double KILL_BACK_IMPULSE = -400;
  static constexpr std::int32_t MAX_JUMP_TIMER = 20;
  static constexpr std::int32_t MAX_GROUND_TIMER = 5;
  static constexpr std::int32_t LANDING_TIMEOUT = 15;
  static constexpr double JUMP_GROUND_ANGLE = 45;
  static constexpr double MIN_ANGULAR_VELOCITY = 3;
  static constexpr double MAX_ANGULAR_VELOCITY = 10;
  static constexpr double PUSH_ANGLE = 35;
  static constexpr std::int32_t MAX_WALL_TIMER = 5;
  static constexpr double PUSH_POWER = 5;
  static constexpr std::int32_t ANTI_STUCK_TIMEOUT = 10;
  static constexpr double KILL_ENEMY_ANGLE = 50;

  static constexpr std::int32_t HURT_TIMEOUT = 40;
  static constexpr std::int32_t UNLOCK_TIMEOUT = 20;
  static constexpr double HURT_IMPULSE = 200;
  static constexpr std::int32_t SHORT_DEAD_TIMEOUT = 5;
  static constexpr std::int32_t LONG_DEAD_TIMEOUT = 25;
  static constexpr double RESPAWN_HEIGHT = 80;
  static constexpr std::uint32_t NORMAL_STATE = 1;
  static constexpr std::uint32_t HURT_STATE = 2;
  static constexpr std::uint32_t HAPPY_STATE = 3;

  // The hero of the running level (set by every constructor() hook, cleared when it is
  // destroyed), or null.
  static Hero* getInstance() { return instance; }
  static Hero* instance;
  // The hero's position in whole world px (fractions cut off), published every update until it
  // has entered the exit, and when it is created or respawns.
  static std::int32_t posX;
  static std::int32_t posY;
  // Which happy shout the next exit plays (0..3), shared by every hero of the run.
  static std::int32_t happySound;

  // The tick's movement from the controller's flags: the ground and wall test, then (unless
  // locked) acceleration toward the pressed side and the jump, spin and speed caps. Nothing at
  // all while dead or in the exit.
  void moveHero(bool leftKey, bool rightKey, bool upKey);
  // The terrain tile the game takes to be under the hero, or null: uphill mode while the tile
  // rises toward the facing.
  void checkUphillMode(const tavik::TK_Tile* tile);
  // The push rule, on every physics step in which the sensor overlaps the box.
  void pushBody(PushedObject* pushed);
  // A stomp (an unhorned monster met within 50 degrees of straight down): a bounce, the monster
  // dies, false. Otherwise (a spike ball is pushed away first) true unless the hero is hurt.
  bool collideWithMonster(Monster* monster, physics::Vec2 point);
  void smallJump();
  void collectReaction() {}
  // Knocked back at 200 px/s away from the point (none: no knock-back), hurt face and frames,
  // HeroDamage, the hit effect; steering locked for 20 ticks, `isHurt` for 40. Every call adds
  // its own timeouts.
  void hurt(const ContactPoint& point);
  // `isDead` at once (moveHero stops); the explosion 5 (fast) or 25 ticks later takes the body
  // out of the physics world. A second call before the respawn does nothing.
  void dead(bool fast = false);
  // Alive, at rest, facing right, normal face, at the point's x and 80 px above its y. The game
  // returns the bodies to the world (by setting hot update again).
  void respawn(runtime::Point point);
  // Into the open exit at (x, y): the body leaves the world, `isComplete`, the happy face; the
  // ball slides in, shrinks and leaves a sparkle.
  void gotoExit(std::int32_t x, std::int32_t y);
  // The body exactly at (x, y), the view at whole pixels.
  bool setPosition(double x, double y) override;
  // Only records the facing (true: left); the view is never mirrored.
  void setFlipH(bool v) override { _flipH = v; }

  // A bullet's hit costs the game half a heart.
  void bulletHit(const ContactPoint& point) override;

  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;
  void update() override;
  const runtime::ClassInfo* getEditorPreview() const override;

  bool onTheLever = false;
  bool isDead = false;
  bool isComplete = false;
  bool isHurt = false;
  bool lockHero = false;
  // True from a tick in which a jump starts until the next moveHero.
  bool enableExit = false;
  physics::BodyPtr body;
  physics::BodyPtr sensor;
  PushedObject* pushedObject = nullptr;

  // The movement's state, read by tests.
  std::int32_t wallTimer = 0;
  std::int32_t jumpTimer = 0;
  std::int32_t groundTimer = 0;
  std::int32_t antiStuckTimer = 0;
  double prevX = 0;
  double prevY = 0;
  double groundAngle = 0;
  bool upKey = false;
  bool leftKey = false;
  bool rightKey = false;
  bool onTheGround = false;
  bool uphillMode = false;
  bool wallLeft = false;
  bool wallRight = false;
  bool lockFriction = false;
  bool antiStuckMode = false;

  // The views.
  tavik::TK_ViewContainer* container = nullptr;
  tavik::TK_ClipView* heroBody = nullptr;
  tavik::TK_ClipView* heroFace = nullptr;
  tavik::TK_ClipView* deadEffect = nullptr;
  tavik::TK_SpriteView* portalShine = nullptr;
  std::unique_ptr<tavik::TK_SoundChannel> jumpSound;
  std::shared_ptr<physics::Material> material;

 protected:
  void resetFields() override;
  void onLifeStart() override;
  void onLifeEnd() override;
  void createView() override;

 private:
  // The body clip's frame as a tween property ("currentFrame").
  class FrameTarget : public tavik::TweenTarget {
   public:
    tavik::TK_ClipView* clip = nullptr;
    bool hasTweenProperty(std::string_view name) const override { return name == "currentFrame"; }
    double getTweenProperty(std::string_view) const override;
    void setTweenProperty(std::string_view, double value) override;
  };

  void groundAndWallTest();
  void accelerate(int side);
  void giveLeastSpin();
  void jump();
  void land();
  void stopHurt();
  void explode();
  void hideContainer();
  void stopHappyFace();
  void disposeDeadEffect();
  void disposeHurtEffect();
  void showPortalShine();
  void placePivot(double shift);

  FrameTarget bodyFrames_;
  std::vector<tavik::TK_ClipView*> hurtEffects_;
};

}  // namespace script
