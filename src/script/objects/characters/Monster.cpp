/*
 * Runs an enemy's blinking and its death. Frame actions on the eye clip drive the blink: the last
 * frame turns playback round, and frame 1 stops it and queues the next blink on the tween pool.
 * Death takes the bodies out, clears that pool and plays an explosion whose last frame destroys
 * the object. A subclass adds its own steps through updateHorns() and onDeath().
 */
#include "script/objects/characters/Monster.h"

#include <cmath>
#include <numbers>

#include "runtime/Sprite.h"
#include "script/constants/SortingPriority.h"
#include "script/gameplay/Game.h"
#include "script/media/Sounds.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

void Monster::resetFields() {
  Super::resetFields();
  autoSycnJoints = true;
  enableTweener = true;
  sortingPriority = SortingPriority::BACK_MONSTERS;
  _hasHorns = false;
  isDead = false;
  body.reset();
  eyeView = nullptr;
  deadEffect = nullptr;
}

bool Monster::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Monster> table{{"hasHorns", &Monster::setHasHorns}};
  // A name found in the table ends here, even when the stored result is false; other names go on
  // to the base class.
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void Monster::setHasHorns(bool v) {
  _hasHorns = v;
  updateHorns();
}

Hero* Monster::hero() const { return game() ? game()->hero() : nullptr; }

void Monster::onObjectCreated() {
  Super::onObjectCreated();
  if (!eyeView) return;
  eyeView->setFps(60);
  eyeView->addFrameAction(1, tavik::FrameAction::bind<&Monster::blinkTimeout>(this));
  eyeView->addFrameAction(eyeView->totalFrames(), tavik::FrameAction::bind<&Monster::reverseEaves>(this));
  eyeView->play();
}

void Monster::blinkTimeout() {
  const double wait = tavik::TK_Math::random(MIN_BLINK_TIME, MAX_BLINK_TIME, true);
  tweenPool()->addTimeout(wait, [this] { blink(); });
  if (!eyeView) return;
  // Playback arrives here running backwards, so the direction is reset for the next blink to run
  // forwards.
  eyeView->setReverse(false);
  eyeView->stop();
}

void Monster::blink() {
  // Starting at frame 2 steps past frame 1, whose action would stop the clip again and queue
  // another wait.
  if (!isDead && eyeView) eyeView->gotoAndPlay(2);
}

void Monster::reverseEaves() {
  if (eyeView) eyeView->setReverse(true);
}

void Monster::dead() {
  if (isDead) return;
  // Hot update keeps the explosion advancing wherever the camera is, so its last frame is reached.
  setEnableHotUpdate(true);
  isDead = true;
  removeAllBodies();
  // Drops the pending blink and the timeouts a subclass queued, such as a spider's walk and pause
  // timers.
  tweenPool()->clear();
  deadEffect = createClipView(art("GreenExplode"), false, EXPLOSION_FPS);
  deadEffect->addFrameAction(deadEffect->totalFrames(), tavik::FrameAction::bind<&Monster::explosionPlayed>(this));
  deadEffect->play();
  playSound(Sounds::BlowUp);
  // Runs last, so a subclass finds the pool already cleared and the explosion in place.
  onDeath();
}

void Monster::explosionPlayed() { destructor(); }

void Monster::drawArrow(int x1, int y1, int x2, int y2) {
  if (!bmdContainer) return;
  runtime::Graphics& g = bmdContainer->graphics();
  g.lineStyle(PREVIEW_LINE_THICKNESS, PREVIEW_COLOR, 1);
  g.beginFill(PREVIEW_COLOR, 1);
  constexpr int DOT_STEPS = 12;
  // Thirteen points 30 degrees apart on a circle of radius 2; the last one falls on the first and
  // closes the dot.
  for (int i = 0; i <= DOT_STEPS; ++i) {
    const double a = i * 2 * std::numbers::pi / DOT_STEPS;
    const double px = x1 + std::cos(a) * 2, py = y1 + std::sin(a) * 2;
    if (i == 0) {
      g.moveTo(px, py);
    } else {
      g.lineTo(px, py);
    }
  }
  g.moveTo(x1, y1);
  g.lineTo(x2, y2);
  // The head is 6 px long and 3 px to each side: an arrow from (0, 0) to (20, 0) gets wing tips at
  // (14, -3) and (14, 3).
  const double back = 2 * PREVIEW_ARROW_SIZE, side = PREVIEW_ARROW_SIZE;
  if (y1 == y2) {
    const double dx = x1 < x2 ? -back : back;
    g.moveTo(x2 + dx, y2 - side);
    g.lineTo(x2, y2);
    g.lineTo(x2 + dx, y2 + side);
  } else {
    const double dy = y1 < y2 ? -back : back;
    g.moveTo(x2 - side, y2 + dy);
    g.lineTo(x2, y2);
    g.lineTo(x2 + side, y2 + dy);
  }
  g.endFill();
}

}  // namespace script
