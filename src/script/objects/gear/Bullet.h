#pragma once
#include "physics/Body.h"
#include "runtime/Point.h"
#include "script/objects/base/GameObjectWithSound.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"

namespace script {

// A spitter's bullet: the picture SpitterBullet (not smoothed, drawn in front of the enemies) on
// a disc of radius 9 px (BULLET, type "bullet") whose linear motion neither gravity nor contacts
// change: it flies at 250 px/s along one axis from the point its spitter gave. Its first touch of
// any body bursts it where it is (the collision rules then hurt the hero, kill an enemy or burst
// another bullet it touched): the body leaves the world, the sprite shrinks to nothing over 5
// ticks under a half-size GreenExplode (smoothed, 20 fps) whose last frame destroys the bullet,
// and SpitEffect is heard where it burst. A bullet bursts once. It is destroyed at once when its
// view leaves the screen, and, while its view is off the screen, once it lies more than 1000 px
// from its start along its axis or cannot fly (its body outside the physics world, as for a
// bullet born off the screen). Made only by spitters: validated as a Shot, taken from its pool,
// init(), then put into the world by the maker at the shot's point.
class Bullet : public ObjectClass<Bullet, GameObjectWithSound> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Bullet";
  static constexpr double SPEED = 250;
  static constexpr double RADIUS = 9;
  static constexpr double MAX_DISTANCE = 1000;
  static constexpr double BURST_SCALE = 0.5;
  static constexpr int BURST_FPS = 20;
  static constexpr double SHRINK_TIME = 5;

  // What a spitter fires: the axis, the direction (toward larger coordinates: right, or down) and
  // the point where the bullet enters the world, in world px.
  struct Shot {
    bool vertical = false;
    bool flip = false;
    runtime::Point from;
    // Finite coordinates within the physics layer's limits.
    bool valid() const;
  };

  // The axis and direction; before the bullet enters the world.
  void init(bool vertical, bool flip);
  // Bursts (above); later calls do nothing.
  void onCollide();
  bool burst() const { return burst_; }

  void bulletHit(const ContactPoint&) override { onCollide(); }
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;
  void update() override;
  void onViewRemoved() override;

  bool vertical = false;
  bool flip = false;
  // The coordinate along its axis where it entered the world, whole px.
  std::int32_t startPosition = 0;
  tavik::TK_SpriteView* view = nullptr;
  // The burst's explosion, while it plays.
  tavik::TK_ClipView* burstEffect = nullptr;
  physics::BodyPtr body;

 protected:
  void resetFields() override;
  void createView() override;

 private:
  // The coordinate along the axis, less startPosition, as a whole number.
  std::int32_t travelled() const;
  // While the view is off the screen, once a game tick: ends the bullet that has gone too far or
  // cannot fly.
  void watchOffScreen();
  bool burst_ = false;
};

}  // namespace script
