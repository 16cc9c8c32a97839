#pragma once
#include <cstdint>

#include "script/objects/characters/Monster.h"
#include "script/objects/gear/Bullet.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_TavikClip.h"

namespace script {

// The enemy that spits: the bone clip "spitter" (its eye blinks; body frame 2 horned, nose frame 2
// spiked) on a disc of radius 30 px, 8 px below its origin (8 px above when it hangs: vertical and
// flipped vertically), that nothing moves or turns (ENEMY, type "enemy"). It idles for `delay`
// updates, then plays "spit" `amount` times (at least once), firing one Bullet on frame 21 of each
// pass, and idles again; updates come while its view is on screen (off screen only when hot, when
// its clip steps without wrapping and each update on the last frame ends a pass). A horizontal
// spitter fires left, or right when flipped horizontally; a vertical one fires up, or down when
// flipped vertically. Killed, it fires no more and its picture goes 10 ticks later, under the
// explosion. Level variables: delay, amount, hasHorns, isVertical (upright art: "idleV", "spitV"),
// spitAtStart (start with a burst), noseSpikes (picture only).
class Spitter : public ObjectClass<Spitter, Monster> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.Spitter";
  static constexpr double RADIUS = 30;
  static constexpr std::uint32_t SPIT_FRAME = 21;
  static constexpr std::int32_t IDLE = 1;
  static constexpr std::int32_t SPIT = 2;
  // Clip states of the upright art follow the flat ones.
  static constexpr std::int32_t VERTICAL_STATES = 3;
  static constexpr double BODY_OFFSET = 8;
  static constexpr double CLIP_AFTER_DEATH = 10;

  // IDLE or SPIT, read from the clip's state (0 without a clip).
  std::int32_t state() const;
  // Shows the state's first frame at once, without the cross-fade; the state it has already
  // changes nothing.
  void setState(std::int32_t s);
  bool isVertical() const { return _isVertical; }
  // Stores the value and shows the idle state of that orientation at once.
  void setIsVertical(bool v);
  bool noseSpikes() const { return _noseSpikes; }
  void setNoseSpikes(bool v);
  // Where the next bullet leaves and which way it flies.
  Bullet::Shot shot() const;

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;
  void update() override;
  const runtime::ClassInfo* getEditorPreview() const override;

  std::int32_t delay = 60;
  std::int32_t amount = 1;
  bool spitAtStart = false;
  // Idle updates so far, and passes of the spit animation ended in this burst.
  std::int32_t timer = 0;
  std::int32_t counter = 0;
  tavik::TK_TavikClip* clip = nullptr;
  tavik::TK_ClipView* monsterBody = nullptr;
  tavik::TK_ClipView* monsterNose = nullptr;

 protected:
  void resetFields() override;
  void createView() override;
  void updateHorns() override;
  void onDeath() override;

 private:
  // The clip state of a spitter state in the present orientation.
  std::int32_t clipState(std::int32_t s) const { return _isVertical ? s + VERTICAL_STATES : s; }
  void fire();
  void disposeClip();

  bool _isVertical = false;
  bool _noseSpikes = false;
  // This pass of the spit animation has fired.
  bool fired_ = false;
};

}  // namespace script
