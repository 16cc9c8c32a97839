/*
 * Position, scale and size act on the outer sprite, while centring and the pointer lock act on the
 * inner container, so content can be re-centred without changing where the sprite stands.
 */
#include "tavik/platform/render/TK_Sprite.h"

namespace tavik {

TK_Sprite::TK_Sprite() : container(std::make_shared<runtime::Sprite>()) { addChild(container); }

void TK_Sprite::destroy() {
  // After removeAll() the container already has no parent here, so it is taken out only while this
  // sprite still holds it.
  if (container->parent() == this) removeChild(container.get());
  container->removeChildren();
}

void TK_Sprite::removeAll() { removeChildren(); }

void TK_Sprite::setPosition(int x, int y) {
  setX(x);
  setY(y);
}

void TK_Sprite::setScale(double scale) {
  setScaleX(scale);
  setScaleY(scale);
}

void TK_Sprite::setSize(int width, int height) {
  setWidth(width);
  setHeight(height);
}

void TK_Sprite::setCenterPoint(const std::string& name) {
  centerPoint_ = name;
  center.setCenterPoint(name);
  updateCenter();
}

void TK_Sprite::updateCenter() { center.updateCenter(*container); }

void TK_Sprite::setLockMouse(bool v) {
  lockMouse_ = v;
  container->setMouseEnabled(!v);
  container->setMouseChildren(!v);
}

}  // namespace tavik
