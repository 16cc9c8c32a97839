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

}  // namespace tavik
