/*
 * Builds the sad face and moves it one step per animation() call. The figure holds the two
 * eye-light tweens itself and steps them by hand, so the pulses stand still whenever its owner
 * stops calling.
 */
#include "script/menu/sunny/SadHero.h"

#include "script/menu/components/MenuArt.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/tweener/TK_Tween.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace script {

SadHero::SadHero() {
  face = createViewContainer();
  eyes = face->createSpriteView(MenuArt::picture("GN_SadEyes"), true);
  mounth = face->createSpriteView(MenuArt::picture("GN_SadMounth"), true, 0, 33);
  eyeLeft = face->createSpriteView(MenuArt::picture("GN_EyeLight"), true, -24, -8);
  eyeRight = face->createSpriteView(MenuArt::picture("GN_EyeLight"), true, 20, -8);
  const tavik::TimeOptions pulse{.time = EYES_TWEEN_TIME, .repeat = true, .reverse = true};
  leftEeTween = tavik::TK_Tweener::global().getTween(eyeLeft, {{"scale", EYES_TWEEN_SCALE}}, pulse);
  rightEyeTween = tavik::TK_Tweener::global().getTween(eyeRight, {{"scale", EYES_TWEEN_SCALE}}, pulse);
}

SadHero::~SadHero() {
  if (!disposed) SadHero::dispose();
}

void SadHero::dispose() {
  if (!disposed) {
    // The tweens act on the eye lights, so they are destroyed before the face's children are.
    for (auto* tween : {&leftEeTween, &rightEyeTween})
      if (*tween) {
        (*tween)->destroy();
        tween->reset();
      }
    if (face) MenuArt::disposeChildren(face);
    eyes = mounth = eyeLeft = eyeRight = nullptr;
  }
  Sunny::dispose();
}

void SadHero::animation() {
  // Disposal clears the face together with the mouth and the rays, so this one test covers the
  // pointers used below.
  if (!face) return;
  // The swing is added to the fixed resting height 33 from the constructor, not to the current y,
  // so it cannot drift.
  mounth->setY(33 + tavik::TK_Math::getCosinusAmplitude(15, 0.25));
  face->setY(tavik::TK_Math::getCosinusAmplitude(2, 2));
  rays->setRotation(rays->rotation() + RAYS_SPEED);
  if (leftEeTween) leftEeTween->nextFrame();
  if (rightEyeTween) rightEyeTween->nextFrame();
}

}  // namespace script
