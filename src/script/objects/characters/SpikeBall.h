#pragma once
#include <cstdint>

#include "runtime/Point.h"
#include "script/objects/characters/Monster.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace script {

// A horned ball with a face that rolls after the hero: one dynamic circle of radius 34 px
// (ENEMY, type "enemy"; elasticity 0.35, frictions 5) that carries the ball's view, so the body
// sprite rolls while the face is turned back upright every update. It notices the hero within
// 34 px of its height and steers its horizontal speed 7 % a tick toward ±maxSpeed (px/s) on the
// hero's side, after `reactionDelay` ticks when the hero changes sides; with useHotAwake it then
// chases whatever the height, until its view leaves the screen or it respawns. Asleep it hangs
// frozen, face upside down, eyes on frame 10, until the hero passes below it within 34 px to
// either side or touches it: it drops at 250 px/s and chases once its face is upright (30
// ticks). Locked, it waits for the hero's touch. A touch knocks it 40 px/s and 5 rad/s away
// from the hero. With useHotUpdate it is hot while the hero is nearer than 400 px; the switch
// takes effect after the game's update walk. Dying, body and face shrink away in the explosion.
// Level variables: maxSpeed, reactionDelay, useHotUpdate, useHotAwake, isSleeping,
// useRespawn, lockMoving (and the monster's).
class SpikeBall : public ObjectClass<SpikeBall, Monster> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.SpikeBall";
  static constexpr double RADIUS = 34;
  static constexpr double FRICTION = 5;
  static constexpr double ELASTICITY = 0.35;
  static constexpr double STEERING = 0.07;
  static constexpr double PUSH_SPEED = 40;
  static constexpr double PUSH_SPIN = 5;
  static constexpr double WAKE_SPEED = 250;
  static constexpr double WAKE_TIME = 30;
  static constexpr double SHRINK_DELAY = 2;
  static constexpr double SHRINK_TIME = 9;
  static constexpr std::int32_t HOT_DISTANCE = 400;
  static constexpr std::uint32_t SLEEPING_EYES_FRAME = 10;

  bool isSleeping() const { return isSleeping_; }
  // Stores the flag; the eyes on frame 10 and the face upside down when true, frame 1 and
  // upright when false.
  void setIsSleeping(bool v);
  // Once until the next respawn, and only alive: the eyes play on, the body is free and falls at
  // 250 px/s, the face turns upright over 30 ticks and then the ball is awake.
  void wakeUp();
  // Back at its start, still, upright and awake, not hot, locked again when a touch had
  // released it. Only an alive ball respawns.
  void respawn();
  void collideWithHero(Hero* hero) override;
  // The hero's touch wakes a sleeping ball.
  void heroContact(Hero& hero) override;
  void enteredGame(Game& game) override;

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;
  void onViewRemoved() override;
  void update() override;
  const runtime::ClassInfo* getEditorPreview() const override;

  std::int32_t maxSpeed = 300;
  std::int32_t reactionDelay = 0;
  bool useHotUpdate = false;
  bool useHotAwake = true;
  bool useRespawn = false;
  bool lockMoving = false;

  // Ticks counted while the hero is on the other side and the reaction delay has not run out.
  std::int32_t delay = 0;
  // The hero was to the left when the ball last steered.
  bool side = false;
  bool wakeUpProgress = false;
  // Chases whatever the height difference.
  bool awaked = false;
  bool hasBeenLocked = false;
  runtime::Point start;

  tavik::TK_SpriteView* bodyView = nullptr;
  tavik::TK_ViewContainer* face = nullptr;
  tavik::TK_SpriteView* mouth = nullptr;

 protected:
  void resetFields() override;
  void onLifeEnd() override;
  void createView() override;
  void onDeath() override;

 private:
  void steer(std::int32_t hx);
  // Hot update on or off once the game's update walk is over.
  void switchHot(bool on);

  bool isSleeping_ = false;
  bool hotWanted_ = false;
  bool hotSwitchPending_ = false;
};

}  // namespace script
