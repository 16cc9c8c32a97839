#pragma once
#include "tavik/platform/display/interfaces/TK_ISprite.h"

namespace script {

// A pickup the hero takes by touching it (a star, a key): its sprite properties and collect(),
// which the game calls once per pickup and which takes the pickup out of play.
class ICollectable : public virtual tavik::TK_ISprite {
 public:
  virtual void collect() = 0;
};

// A game object class Base that is a pickup: the sprite contract served by the object's view.
template <class Base>
class CollectableObject : public Base, public ICollectable {
 public:
  double width() const override { return Base::width(); }
  void setWidth(double v) override { Base::setWidth(v); }
  double height() const override { return Base::height(); }
  void setHeight(double v) override { Base::setHeight(v); }
  double x() const override { return Base::x(); }
  void setX(double v) override { Base::setX(v); }
  double y() const override { return Base::y(); }
  void setY(double v) override { Base::setY(v); }
  double scaleX() const override { return Base::scaleX(); }
  void setScaleX(double v) override { Base::setScaleX(v); }
  double scaleY() const override { return Base::scaleY(); }
  void setScaleY(double v) override { Base::setScaleY(v); }
  double rotation() const override { return Base::rotation(); }
  void setRotation(double degrees) override { Base::setRotation(degrees); }
  double alpha() const override { return Base::alpha(); }
  void setAlpha(double v) override { Base::setAlpha(v); }
};

}  // namespace script
