/*
 * Sets edge flags from a point name and uses them to shift an object so that this point lands on
 * its parent's origin. An axis without a flag falls back to the middle, so "left" is centred
 * vertically.
 */
#include "tavik/platform/render/TK_CenterPoint.h"

#include <cmath>

namespace tavik {

TK_CenterPoint::TK_CenterPoint(const std::string& name) { setCenterPoint(name); }

void TK_CenterPoint::setCenterPoint(const std::string& name) {
  centerPoint_ = name;
  left = name == LEFT || name == TOP_LEFT || name == BOTTOM_LEFT;
  right = name == RIGHT || name == TOP_RIGHT || name == BOTTOM_RIGHT;
  top = name == TOP || name == TOP_LEFT || name == TOP_RIGHT;
  bottom = name == BOTTOM || name == BOTTOM_LEFT || name == BOTTOM_RIGHT;
  center = name == CENTER;
}

void TK_CenterPoint::updateCenter(runtime::DisplayObject& sprite, const runtime::Rectangle* rect) const {
  runtime::Rectangle r = rect ? *rect : sprite.getRect(&sprite);
  sprite.setX(0);
  sprite.setY(0);
  // The position is already 0, 0 here, so "null" still resets it.
  if (centerPoint_ == NULL_) return;
  double y = bottom ? -r.bottom() : top ? -r.top() : -(r.y + r.height / 2);
  double x = left ? -r.left() : right ? -r.right() : -(r.x + r.width / 2);
  // Centring x = -10 with width 25 gives -2.5, and floor(-2.0) places the object at -2.
  sprite.setX(std::floor(x + 0.5));
  sprite.setY(std::floor(y + 0.5));
}

void TK_CenterPoint::updateCenter(runtime::DisplayObject& sprite, const std::string& centerPoint,
                                  const runtime::Rectangle* rect) {
  TK_CenterPoint(centerPoint).updateCenter(sprite, rect);
}

}  // namespace tavik
