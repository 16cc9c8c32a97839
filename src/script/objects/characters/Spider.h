#pragma once
#include <array>
#include <cstdint>

#include "physics/Vec2.h"
#include "script/objects/characters/Monster.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_TavikClip.h"

namespace script {

// The walking spider: the bone clip "spider" (never mirrored; walking left plays the walk cycle
// backward) on a five-cornered polygon (SHAPE, frictions 0.5; ENEMY, CAN_SWITCH, type "enemy")
// that gravity and contacts move but nothing turns. It walks at 70 px/s between its edges,
// measured from its start and made absolute at creation; at an edge it goes one more update the
// old way and turns; when its x stays put for 3 walking updates (a wall, a box) it turns back.
// With enablePause it stops ("stand", cross-faded over 8 ticks) for minPause..maxPause seconds
// after every minDelay..maxDelay seconds of walking, the waits counted on its tween pool (so
// only while it is on screen). It throws the levers it walks through (CAN_SWITCH). Killed, it
// collapses into its dead pose over 8 ticks and its picture goes at the next step of its clip,
// under the explosion. Level variables: hasHorns (the horned body), invertDirection (walk left
// first), enableMove (false: it stands for its whole life), leftEdge, rightEdge (px), enablePause,
// minPause, maxPause, minDelay, maxDelay (seconds; each pair kept in order by its setters).
class Spider : public ObjectClass<Spider, Monster> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.Spider";
  static constexpr std::uint32_t RUN = 1;
  static constexpr std::uint32_t STAND = 2;
  static constexpr std::uint32_t DEAD = 3;
  static constexpr double SPEED = 70;
  static constexpr double FRICTION = 0.5;
  static constexpr std::uint32_t MAX_WALL_TIMER = 3;
  static constexpr std::array<physics::Vec2, 5> SHAPE{{{-46, 35}, {-24, -14}, {0, -25}, {24, -14}, {46, 35}}};
  // An x that moved less than this since the previous walking update counts as blocked (a body
  // pressed against a wall creeps by fractions of a pixel).
  static constexpr double BLOCKED_DRIFT = 0.05;

  bool enableMove() const { return enableMove_; }
  // Stores the value and shows "run" (on) or "stand" (off) at once, without the cross-fade.
  void setEnableMove(bool v);
  // Before creation the reach from the start, px; after it the absolute x.
  std::int32_t leftEdge() const { return leftEdge_; }
  void setLeftEdge(std::int32_t v);
  std::int32_t rightEdge() const { return rightEdge_; }
  void setRightEdge(std::int32_t v);
  std::uint32_t minPause() const { return minPause_; }
  void setMinPause(std::uint32_t v);
  std::uint32_t maxPause() const { return maxPause_; }
  void setMaxPause(std::uint32_t v);
  std::uint32_t minDelay() const { return minDelay_; }
  void setMinDelay(std::uint32_t v);
  std::uint32_t maxDelay() const { return maxDelay_; }
  void setMaxDelay(std::uint32_t v);
  // Walking left (the clip plays backward).
  bool walkingLeft() const { return clip && clip->reverse(); }

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;
  void update() override;
  const runtime::ClassInfo* getEditorPreview() const override;
  // The bone clip's rectangle in the target.
  runtime::Rectangle getEditorRect(const tavik::TK_View* target) const override;
  void setSelected(bool v) override;

  bool invertDirection = false;
  bool enablePause = false;
  tavik::TK_TavikClip* clip = nullptr;
  tavik::TK_ClipView* monsterBody = nullptr;

 protected:
  void resetFields() override;
  void createView() override;
  void updateHorns() override;
  void onDeath() override;

 private:
  void setSpeed(double vx);
  void scheduleStop();
  void stopWalking();
  void resumeWalking();
  void disposeClip();
  // The edge arrows while selected in the level editor.
  void redrawPreview();

  bool enableMove_ = true;
  std::int32_t leftEdge_ = 100;
  std::int32_t rightEdge_ = 100;
  std::uint32_t minPause_ = 2;
  std::uint32_t maxPause_ = 4;
  std::uint32_t minDelay_ = 5;
  std::uint32_t maxDelay_ = 8;
  std::uint32_t wallTimer_ = 0;
  double prevX_ = 0;
};

}  // namespace script
