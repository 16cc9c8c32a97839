#pragma once
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/tweener/TweenTarget.h"

namespace script {

// One puff of a cloud, a plain class its cloud holds: a front picture (CloudPart_1 or CloudPart_2
// by type) and the back layer CloudPart_3, both smoothed and made by the cloud in its own view,
// bobbing together round the puff's rest place (x, y - 12) on two phases whose steps (0.02 to 0.07
// rad an update, either sign) and radii (1 to 3 px) are random. As a tween target it offers
// scaleX and scaleY, which scale both pictures. dispose() disposes of both pictures (views the cloud
// made and keeps); reset() forgets them.
class CloudPart : public tavik::TweenTarget {
 public:
  struct Entry {
    int type;
    double x, y, scaleX, scaleY;
  };
  static constexpr double REST_SHIFT = -12;

  // Takes the two pictures, puts them at the rest place at the full scales and bobs once.
  void init(const Entry& entry, tavik::TK_SpriteView* front, tavik::TK_SpriteView* back);
  void dispose();
  void reset();
  // One bobbing step.
  void update();

  double scaleX() const;
  double scaleY() const;
  void setScaleX(double v);
  void setScaleY(double v);

  bool hasTweenProperty(std::string_view name) const override;
  double getTweenProperty(std::string_view name) const override;
  void setTweenProperty(std::string_view name, double value) override;

  tavik::TK_SpriteView* frontSprite = nullptr;
  tavik::TK_SpriteView* backSprite = nullptr;
  double fullScaleX = 1, fullScaleY = 1;
  double xPos = 0, yPos = 0;
  double xAngle = 0, yAngle = 0;
  double xSpeed = 0, ySpeed = 0;
  double xRadius = 0, yRadius = 0;
};

}  // namespace script
