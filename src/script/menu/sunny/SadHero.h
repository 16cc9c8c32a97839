#pragma once
#include <memory>

#include "script/menu/sunny/Sunny.h"

namespace tavik {
class TK_Tween;
}

namespace script {

// The sad menu figure of the game-over window: sad eyes, a mouth and two eye lights in its face.
// animation(), once per frame of its owner, quivers the mouth and bobs the face by the wall clock,
// turns the rays by RAYS_SPEED degrees and steps the two eye-light pulses (tweens that no tweener
// advances: scale 1 to EYES_TWEEN_SCALE and back, EYES_TWEEN_TIME steps each way, for ever).
class SadHero : public Sunny {
 public:
  static constexpr double RAYS_SPEED = 0.1;
  static constexpr double EYES_TWEEN_SCALE = 0.88;
  static constexpr int EYES_TWEEN_TIME = 5;

  ~SadHero() override;
  void dispose() override;
  void animation() override;

  tavik::TK_SpriteView* eyes = nullptr;
  tavik::TK_SpriteView* mounth = nullptr;
  tavik::TK_SpriteView* eyeLeft = nullptr;
  tavik::TK_SpriteView* eyeRight = nullptr;
  std::shared_ptr<tavik::TK_Tween> leftEeTween;
  std::shared_ptr<tavik::TK_Tween> rightEyeTween;

 protected:
  friend class tavik::TK_View;
  SadHero();
};

}  // namespace script
