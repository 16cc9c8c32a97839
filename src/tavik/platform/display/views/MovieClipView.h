#pragma once
#include "tavik/platform/display/interfaces/TK_IMovieClip.h"

namespace tavik {

// A view that plays as a clip: Base (a TK_View class) answers the sprite contract of
// TK_IMovieClip with its own transform and display properties.
template <class Base>
class MovieClipView : public Base, public TK_IMovieClip {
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
  void removeFromParent(bool dispose = false) override { Base::removeFromParent(dispose); }

 protected:
  MovieClipView() = default;
};

}  // namespace tavik
