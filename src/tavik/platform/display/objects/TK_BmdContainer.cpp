/*
 * Adds paired setters that pass one call on to both axes of the runtime sprite, and a way to leave
 * the parent that can end in the subclass's dispose().
 */
#include "tavik/platform/display/objects/TK_BmdContainer.h"

namespace tavik {

void TK_BmdContainer::removeAll() { removeChildren(); }

void TK_BmdContainer::removeFromParent(bool destroy) {
  if (auto* p = parent()) p->removeChild(this);
  if (destroy) dispose();
}

void TK_BmdContainer::setPosition(int x, int y) {
  setX(x);
  setY(y);
}

void TK_BmdContainer::setScale(double scale) {
  setScaleX(scale);
  setScaleY(scale);
}

void TK_BmdContainer::setSize(int width, int height) {
  setWidth(width);
  setHeight(height);
}

std::string TK_BmdContainer::toString() const { return name() + " : " + type_; }

}  // namespace tavik
