#pragma once

namespace tavik {

// The property contract of sprite-like objects (px, degrees, alpha 0..1).
class TK_ISprite {
 public:
  virtual ~TK_ISprite() = default;
  virtual double width() const = 0;
  virtual void setWidth(double v) = 0;
  virtual double height() const = 0;
  virtual void setHeight(double v) = 0;
  virtual double x() const = 0;
  virtual void setX(double v) = 0;
  virtual double y() const = 0;
  virtual void setY(double v) = 0;
  virtual double scaleX() const = 0;
  virtual void setScaleX(double v) = 0;
  virtual double scaleY() const = 0;
  virtual void setScaleY(double v) = 0;
  virtual double rotation() const = 0;
  virtual void setRotation(double degrees) = 0;
  virtual double alpha() const = 0;
  virtual void setAlpha(double v) = 0;
};

// Serves Contract (a TK_ISprite interface) from Base, a class with the same sprite properties of
// its own (a view, a game object): every property forwards to Base's.
template <class Base, class Contract>
class SpriteContractOf : public Base, public Contract {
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

}  // namespace tavik
