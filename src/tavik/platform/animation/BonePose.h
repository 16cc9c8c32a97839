#pragma once

namespace tavik {

// One bone's pose on one frame, in the figure's own space: px, radians, scale factors.
struct BonePose {
  double x = 0;
  double y = 0;
  double rotation = 0;
  double scaleX = 1;
  double scaleY = 1;

  bool operator==(const BonePose&) const = default;
};

}  // namespace tavik
