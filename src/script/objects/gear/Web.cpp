/*
 * Grows and shrinks a thread made of the object's own child views. The child count itself is the
 * length, with the root as child 0, so other views must not be added as children.
 */
#include "script/objects/gear/Web.h"

#include <algorithm>

#include "tavik/platform/display/views/TK_SpriteView.h"

namespace script {

void Web::createView() { createSpriteView(art("SpiderWebRoot")); }

void Web::setLength(std::int32_t pieces) {
  if (numChildren() == 0) return;
  const auto wanted = static_cast<std::uint32_t>(std::clamp(pieces, 1, MAX_LENGTH));
  if (wanted == numChildren()) return;
  while (numChildren() < wanted) {
    tavik::TK_SpriteView* node = tavik::TK_SpriteView::create(art("SpiderWeb"));
    // The count before adding is the new node's index: the first node below the root lands at y
    // 35.
    node->setY(numChildren() * NODE_SIZE);
    addView(node);
  }
  while (numChildren() > wanted) removeViewAt(numChildren() - 1, true);
  if (bounds) updateBounds();
}

// The nodes are the web's own (the root is kept with the life).
void Web::onLifeEnd() {
  while (numChildren() > 1) removeViewAt(numChildren() - 1, true);
  Super::onLifeEnd();
}

}  // namespace script
