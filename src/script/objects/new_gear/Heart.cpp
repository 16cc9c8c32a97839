#include "script/objects/new_gear/Heart.h"

#include "script/objects/base/LevelObject.h"

namespace script {

const runtime::ClassInfo* Heart::getEditorPreview() const { return &art("HeartSprite"); }

void Heart::createView() { view_ = createSpriteView(art("HeartSprite")); }

void Heart::destructor() {
  if (_isDestroyed) return;
  if (view_) view_->dispose();
  view_ = nullptr;
  TK_PhysicObject::destructor();
}

}  // namespace script
