#pragma once
#include <span>
#include <vector>

#include "physics/Vec2.h"

namespace physics {

// Exact split of the area inside outlines into convex polygons, for static ground bodies.
// An outline is a closed ring of points (px, the last joined to the first) that may touch itself:
// zero-width slits, spikes out and back, lobes meeting in one point. Several outlines are filled
// together by the nonzero rule (holes run the other way round). Pieces run clockwise on screen.
class ConvexSplit {
 public:
  using Polygon = std::vector<Vec2>;
  struct Result {
    bool ok = false;              // false: no pieces (no area, bad points, or a failed area check)
    std::vector<Polygon> pieces;  // convex, together covering exactly the area inside
  };

  static Result split(std::span<const Vec2> outline);
  static Result split(std::span<const Polygon> outlines);
  // The pieces of `outline`, or `fallback` (for instance the cells' own shapes) when the split fails.
  static std::vector<Polygon> splitOr(std::span<const Vec2> outline, std::vector<Polygon> fallback);

  // Signed area in px²: positive for rings clockwise on screen.
  static double signedArea(std::span<const Vec2> ring);
};

}  // namespace physics
