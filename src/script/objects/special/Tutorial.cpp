/*
 * Shows the picture and, on its first appearance outside the editor, drops it by SLIDE_Y and
 * tweens it back to y 0.
 */
#include "script/objects/special/Tutorial.h"

#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

void Tutorial::resetFields() {
  Super::resetFields();
  enableTweener = true;
  staticBounds = true;
  tutorial = nullptr;
  added = false;
}

void Tutorial::createView() { tutorial = createSpriteView(art("Tutorial_1")); }

const runtime::ClassInfo* Tutorial::getEditorPreview() const { return &art("Tutorial_1"); }

void Tutorial::onViewAdded() {
  Super::onViewAdded();
  // The added flag holds until resetFields, so coming back on screen starts no second slide.
  if (!tutorial || editorMode || added) return;
  tutorial->setY(SLIDE_Y);
  tavik::TimeOptions slide;
  slide.time = TWEEN_TIME;
  slide.delay = DELAY;
  slide.ease = tavik::TK_Easing::slowBackOut;
  tweenPool()->addTween(tutorial, {{"y", 0}}, slide);
  added = true;
}

}  // namespace script
