/*
 * Creates the heart's single sprite with its view and drops the pointer to it on reset.
 */
#include "script/objects/new_gear/Heart.h"

namespace script {

const runtime::ClassInfo* Heart::getEditorPreview() const { return &art("HeartSprite"); }

void Heart::resetFields() {
  Super::resetFields();
  view_ = nullptr;
}

void Heart::createView() { view_ = createSpriteView(art("HeartSprite")); }

}  // namespace script
