/*
 * Builds the smiling face and plays its blinks on the global tweener. Both blink methods share
 * blink(), which tweens a frame number on an Eyelid adapter, and the adapter passes it on to the
 * clip. The tweens run on after the call returns, so dispose has to remove them before the clips
 * go.
 */
#include "script/menu/sunny/HappyHero.h"

#include <cmath>

#include "script/menu/components/MenuArt.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace script {

HappyHero::HappyHero() {
  face = createViewContainer();
  face->createSpriteView(MenuArt::picture("GN_HappyFace"), true);
  leftEyelid = face->createClipView(MenuArt::picture("GN_LeftEyelid", 6), true, 60);
  leftEyelid->setPosition(-21.6, -14.4);
  rightEyelid = face->createClipView(MenuArt::picture("GN_RightEyelid", 6), true, 60);
  rightEyelid->setPosition(21.6, -14.4);
  leftEyelid->stop();
  rightEyelid->stop();
  left_.clip = leftEyelid;
  right_.clip = rightEyelid;
}

HappyHero::~HappyHero() {
  if (!disposed) HappyHero::dispose();
}

void HappyHero::dispose() {
  if (!disposed) {
    // The eyelids are the targets of the frame tweens; `this` is the target of the delayed second
    // blink, whose callback would otherwise use a dead figure.
    tavik::TK_Tweener::global().remove(&left_);
    tavik::TK_Tweener::global().remove(&right_);
    tavik::TK_Tweener::global().remove(this);
    left_.clip = right_.clip = nullptr;
    if (face) MenuArt::disposeChildren(face);
    leftEyelid = rightEyelid = nullptr;
  }
  Sunny::dispose();
}

void HappyHero::animation() {
  if (rays) rays->setRotation(rays->rotation() + RAYS_SPEED);
}

void HappyHero::leftBlink(bool doubleBlink) { blink(left_, doubleBlink, &HappyHero::leftBlink); }

void HappyHero::rightBlink(bool doubleBlink) { blink(right_, doubleBlink, &HappyHero::rightBlink); }

void HappyHero::blink(Eyelid& eyelid, bool doubleBlink, void (HappyHero::*again)(bool)) {
  if (!eyelid.clip) return;
  const double n = eyelid.clip->totalFrames();
  tavik::TK_Tweener& tweener = tavik::TK_Tweener::global();
  tweener.addTween(&eyelid, {{"currentFrame", n}}, {.time = n});
  // With n = 6 the eye is shut at frame 6, starts to open at 9 and is open at 15; a double blink
  // starts again at 18.
  tweener.addTween(&eyelid, {{"currentFrame", 0}}, {.time = n, .delay = n + EYELIDS_PAUSE});
  // The repeat passes false, so a double blink ends after its second round.
  if (doubleBlink) tweener.addTimeoutFrom(this, 2 * n + 2 * EYELIDS_PAUSE, [this, again] { (this->*again)(false); });
}

double HappyHero::Eyelid::getTweenProperty(std::string_view) const { return clip ? clip->currentFrame() : 0; }

void HappyHero::Eyelid::setTweenProperty(std::string_view, double value) {
  if (!clip) return;
  // Clip frames count from 1: a value of 3.7 shows frame 3, and the opening tween's end value 0
  // shows frame 1.
  clip->setCurrentFrame(value >= 1 ? static_cast<std::uint32_t>(std::floor(value)) : 1u);
}

}  // namespace script
