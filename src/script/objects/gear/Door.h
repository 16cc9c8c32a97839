#pragma once
#include <memory>
#include <string_view>

#include "physics/Body.h"
#include "script/objects/base/LevelObject.h"
#include "script/objects/gear/base/IActivatable.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/media/TK_SoundChannel.h"
#include "tavik/platform/objects/TK_PhysicObject.h"
#include "tavik/platform/tweener/TweenTarget.h"

namespace script {

// A two-leaf sliding door across a passage of two cells. Each leaf is a 32 x 70 px box of sand on
// a dynamic body at the door's position that only the velocity set here moves (DOOR, user data
// isGround): the upper leaf covers y -70 to 0 of the door's frame, the lower one 0 to 70; a
// horisontal door turns both by 90 degrees (the upper leaf then lies right of the position, the
// lower one left of it). The views follow: the parts DoorWoodUpper and DoorWoodLower, each with
// its end piece (DoorLock* while the door has its lock, else DoorEnd*), offset along the door's
// axis by as much as its leaf has moved (-62 and +62 px when open). activate() sends the leaves
// apart or together from where they are, at 120 px/s easing to 30 over as many ticks as pixels
// remain, hot until they stop: an opening door stops once the lower leaf is 62 px out and its
// leaves become sensors (an open door blocks nothing); a closing one stops when the upper leaf is
// home. A locked door has a static sensor disc of radius 100 px (LOCK): the hero inside it with
// a key gives the key up, the lock is off at once, the door opens 60 ticks later and the disc
// goes at that activation. A leaf pressing 7 px into the hero kills it (the door rule). Level
// variables, in this order: hasLock, horisontal, opened.
class Door : public ObjectClass<Door, tavik::TK_PhysicObject>, public IActivatable {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Door";
  static constexpr double LEAF_WIDTH = 32;
  static constexpr double LEAF_HEIGHT = 70;
  static constexpr double OPEN_DISTANCE = 62;
  static constexpr double START_SPEED = 120;
  static constexpr double END_SPEED = 30;
  static constexpr double LOCK_RADIUS = 100;

  bool horisontal() const { return _horisontal; }
  // Turns the whole door view by 90 degrees (or back to 0).
  void setHorisontal(bool v);
  bool hasLock() const { return _hasLock; }
  // A change swaps the end pieces for the other kind.
  void setHasLock(bool v);
  // The state the door is in or moving toward.
  bool opened() const { return _opened; }
  // Puts the parts at -62 and +62 (or both at 0); the bodies follow in createPhysic.
  void setOpened(bool v);
  // The lock is off (the lock rule); the lock pieces and the sensor stay until the next activate.
  void openLock() { _hasLock = false; }

  void activate() override;
  // The lock rule: a locked door takes the key (KeyUse, the key's flight, activate 60 ticks on).
  bool heroAtLock(Key& key) override;

  void update() override;
  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  const runtime::ClassInfo* getEditorPreview() const override;

  // The parts' offsets along the door's axis (the upper one is 0 or below, the lower 0 or above).
  double upperOffset() const;
  double lowerOffset() const;

  bool isMoving = false;
  tavik::TK_ViewContainer* upperPart = nullptr;
  tavik::TK_ViewContainer* lowerPart = nullptr;
  tavik::TK_SpriteView* upperLock = nullptr;
  tavik::TK_SpriteView* lowerLock = nullptr;
  physics::BodyPtr upperBody;
  physics::BodyPtr lowerBody;
  physics::BodyPtr lockBody;
  std::unique_ptr<tavik::TK_SoundChannel> soundChannel;

 protected:
  void resetFields() override;
  void onLifeStart() override;
  void onLifeEnd() override;
  void createView() override;

 private:
  // One leaf's speed along the door's axis of motion as a tween property ("speed", px/s).
  class LeafSpeed : public tavik::TweenTarget {
   public:
    physics::Body* body = nullptr;
    bool alongX = false;
    bool hasTweenProperty(std::string_view name) const override { return name == "speed"; }
    double getTweenProperty(std::string_view) const override;
    void setTweenProperty(std::string_view, double value) override;
  };

  void makeEndPieces();
  physics::BodyPtr makeLeaf(double centreY);
  void setLeafSensors(bool sensor);
  void stop();

  bool _horisontal = false;
  bool _hasLock = false;
  bool _opened = false;
  LeafSpeed upperSpeed_;
  LeafSpeed lowerSpeed_;
};

}  // namespace script
