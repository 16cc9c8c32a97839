#pragma once
#include <string_view>

#include "physics/Body.h"
#include "runtime/Point.h"
#include "script/objects/base/LevelObject.h"
#include "script/objects/gear/base/ICollectable.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/tweener/TK_TweenOptions.h"
#include "tavik/platform/tweener/TweenTarget.h"

namespace script {

// A key pickup: the picture KeySprite (smoothed, turning 3 degrees a tick, its angle kept within
// [0, 360)) over the glow StarShine, on a kinematic sensor disc of radius 14 px (COLLECTABLE,
// type "key"). The hero takes it (collect(): no body any more, hot); the game keeps it and has
// the GUI fly it into the HUD as the two-frame clip GuiKey (collectToGUI, 45 ticks, frame 2 and a
// pulse at the end); at a locked door the GUI moves the clip into the world and the key flies it
// to the door (openDoor, 35 ticks, the sound OpenLock at tick 30), turns and shrinks it (25 ticks)
// and destroys itself: 60 ticks after the flight began, when the door starts to open. Flights
// turn the clip from its angle to the absolute angles given (360 is upright after a clockwise
// turn of less than one full turn). No level variables.
class Key : public ObjectClass<Key, CollectableObject<tavik::TK_PhysicObject>> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Key";
  // Ticks from a key's use at a lock to the door's activation.
  static constexpr double OPEN_TIME = 60;
  static constexpr double GUI_FLIGHT_TIME = 45;
  static constexpr double DOOR_FLIGHT_TIME = 35;
  static constexpr double LOCK_SOUND_DELAY = 30;
  static constexpr double TURN_TIME = 24;
  static constexpr double SHRINK_TIME = 25;
  static constexpr double PULSE_TIME = 9;
  static constexpr double PULSE_SCALE = 0.85;
  static constexpr double RADIUS = 14;
  static constexpr double SPIN = 3;

  // Hot, collected, the body out of the space and off the body list; once per life.
  void collect() override;
  void collectedBy(Game& game) override;
  // The flight into the HUD: the clip made (a child of the key until the GUI adopts it, which it
  // does right after this call) at startPos, flown to endPos; two points in the GUI's space.
  void collectToGUI(runtime::Point startPos, runtime::Point endPos);
  // The end of the flight into the HUD: frame 2 and a pulse.
  void onCollected();
  // The flight to the door: two points in the layer "Dynamic_Front", which holds the clip now.
  void openDoor(runtime::Point startPos, runtime::Point endPos);

  void update() override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  const runtime::ClassInfo* getEditorPreview() const override;

  // The angle of the clip as the flights turn it, in degrees (unwrapped).
  double clipAngle() const { return turn_.angle; }

  // The HUD key picture, made by collectToGUI.
  tavik::TK_ClipView* clip = nullptr;
  bool collected = false;
  tavik::TK_SpriteView* sprite = nullptr;
  tavik::TK_SpriteView* shine = nullptr;
  physics::BodyPtr body;
  // The key sprite's angle, in [0, 360).
  double spin = 0;

 protected:
  void resetFields() override;
  void createView() override;

 private:
  // The clip's rotation as a tween property ("rotation") that is read back as written, so that a
  // turn to an absolute angle takes the way the numbers say.
  class Turn : public tavik::TweenTarget {
   public:
    tavik::TK_View* view = nullptr;
    double angle = 0;
    bool hasTweenProperty(std::string_view name) const override { return name == "rotation"; }
    double getTweenProperty(std::string_view) const override { return angle; }
    void setTweenProperty(std::string_view, double value) override;
  };

  void turnClip(double to, double time, tavik::EaseFunction ease, tavik::TweenCallback onComplete = {});

  Turn turn_;
};

}  // namespace script
