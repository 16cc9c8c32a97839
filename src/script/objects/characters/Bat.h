#pragma once
#include <cstdint>
#include <string_view>

#include "script/objects/characters/Monster.h"
#include "tavik/platform/display/interfaces/TK_IMovieClip.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/tweener/TweenTarget.h"

namespace script {

// A flying enemy on one circle of radius 30 px (ENEMY, type "enemy") that contacts, gravity
// and spin never move: it moves only by the velocity it sets. It patrols between two edges
// (px from its start, absolute from onObjectCreated on) along x, bobbing ±35 px/s over 36 ticks
// each way, or along y without the bob; within 30 px of the edge it flies toward it eases to
// 20 px/s, at the edge it drifts on for `edgeDelay` updates (below 1 counts as 1), then turns
// (horizontally by flipping: unflipped starts rightward) and eases back to `flyingSpeed` (px/s,
// below 1 counts as 1). It patrols only while updated (on screen). Dying, its wings run to
// frame 11 in 8 ticks and its picture goes, leaving the explosion. The wings are BatWingAnimation
// clips on the bitmap path and "monsterWing" bone clips on the GPU path. Level variables:
// enableFlying, verticalMode, invertDirection, flyingSpeed, edgeDelay, leftEdge, rightEdge (and
// the monster's hasHorns).
class Bat : public ObjectClass<Bat, Monster> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.Bat";
  static constexpr double RADIUS = 30;
  static constexpr double FLY_TIME = 36;
  static constexpr double MAX_Y_VELOCITY = 35;
  static constexpr double MIN_EDGE_DISTANCE = 30;
  static constexpr double MIN_FLYING_SPEED = 20;
  static constexpr std::uint32_t DEAD_WINGS_FRAME = 11;
  static constexpr double DEAD_WINGS_TIME = 8;

  bool enableFlying() const { return _enableFlying; }
  void setEnableFlying(bool v);
  bool verticalMode() const { return _verticalMode; }
  void setVerticalMode(bool v);
  // The reach before creation, the absolute edge from then on.
  std::int32_t leftEdge() const { return _leftEdge; }
  void setLeftEdge(std::int32_t v);
  std::int32_t rightEdge() const { return _rightEdge; }
  void setRightEdge(std::int32_t v);
  // The left wing's frame; writing sets both wings' frames (each clip clamps it).
  std::uint32_t wingsFrame() const;
  void setWingsFrame(std::uint32_t frame);
  // Mirrors the bat, then redraws the editor preview.
  void setFlipH(bool v) override;
  void setSelected(bool v) override;
  // The picture container's rectangle in the target's space.
  runtime::Rectangle getEditorRect(const tavik::TK_View* target) const override;

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;
  void update() override;
  const runtime::ClassInfo* getEditorPreview() const override;

  bool invertDirection = false;
  double flyingSpeed = 100;
  std::int32_t edgeDelay = 10;
  // Updates left before the pending turn.
  std::int32_t delay = 0;
  double currentFlyingSpeed = 0;
  double maxFlyingSpeed = 0;
  // Vertical mode: moving up, toward the left edge.
  bool yReverse = false;

  tavik::TK_IMovieClip* leftWing = nullptr;
  tavik::TK_IMovieClip* rightWing = nullptr;
  tavik::TK_ClipView* monsterBody = nullptr;
  tavik::TK_ViewContainer* container = nullptr;

 protected:
  void resetFields() override;
  void createView() override;
  void updateHorns() override;
  void onDeath() override;

 private:
  // The bat's tweened values: "velocityY" of its body (the bob) and "wingsFrame".
  class Tweened : public tavik::TweenTarget {
   public:
    Bat* bat = nullptr;
    bool hasTweenProperty(std::string_view name) const override;
    double getTweenProperty(std::string_view name) const override;
    void setTweenProperty(std::string_view name, double value) override;
  };

  tavik::TK_IMovieClip* makeWing(int x);
  void turn();
  void redrawPreview();

  bool _enableFlying = true;
  bool _verticalMode = false;
  std::int32_t _leftEdge = 100;
  std::int32_t _rightEdge = 100;
  Tweened tweened_;
};

}  // namespace script
