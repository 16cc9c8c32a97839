/*
 * Shows a single picture chosen by className and forwards smoothing to it. The view exists from
 * the first setLayer of a life until destructor; outside that time smoothing reads false and
 * setting it does nothing.
 */
#include "tavik/platform/objects/TK_SpriteObject.h"

#include "tavik/platform/display/views/TK_SpriteView.h"

namespace tavik {

void TK_SpriteObject::constructor() {
  TK_GameObject::constructor();
  type = "sprite_object";
  staticBounds = true;
}

void TK_SpriteObject::destructor() {
  if (_isDestroyed) return;
  // The field is cleared before the base destructor returns the object to its pool; the local
  // pointer keeps the view for disposal afterwards.
  TK_SpriteView* view = spriteView;
  spriteView = nullptr;
  TK_GameObject::destructor();
  if (view) view->dispose();
}

void TK_SpriteObject::createView() {
  spriteView = TK_SpriteView::createByName(className);
  addView(spriteView);
}

std::string TK_SpriteObject::toString() const { return "TK_SpriteObject [" + className + "]"; }

bool TK_SpriteObject::smoothing() const { return spriteView && spriteView->smoothing(); }

void TK_SpriteObject::setSmoothing(bool v) {
  if (spriteView) spriteView->setSmoothing(v);
}

bool TK_SpriteObject::setProperty(std::string_view name, const PropertyValue& value) {
  static const PropertyTable<TK_SpriteObject> table{{"smoothing", &TK_SpriteObject::setSmoothing}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return TK_GameObject::setProperty(name, value);
}

}  // namespace tavik
