#include "script/objects/special/LeftKeyTutorial.h"

#include "script/objects/characters/Hero.h"
#include "tavik/platform/tweener/TK_Tween.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

void LeftKeyTutorial::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  key = nullptr;
  tween.reset();
  complete = false;
}

void LeftKeyTutorial::createView() {
  key = createSpriteView(art("LeftKeySprite"), true);
  key->setVisible(false);
  tavik::TimeOptions pulse;
  pulse.time = PULSE_TIME;
  pulse.reverse = true;
  pulse.repeat = true;
  tween = tweenPool()->getTween(key, {{"scale", PULSE_SCALE}}, pulse);
}

const runtime::ClassInfo* LeftKeyTutorial::getEditorPreview() const { return &art("LeftKeySprite"); }

void LeftKeyTutorial::update() {
  if (complete) return;
  if (key) key->setVisible(Hero::posY > SHOW_Y);
  if (tween) tween->nextFrame();
  if (Hero::posY > RETIRE_Y) {
    complete = true;
    if (key) key->setVisible(false);
  }
}

// The picture goes back visible (its pool keeps what it was given) and the free-standing pulse
// ends before the picture does.
void LeftKeyTutorial::onLifeEnd() {
  if (tween) tween->destroy();
  tween.reset();
  if (key) key->setVisible(true);
  Super::onLifeEnd();
}

}  // namespace script
