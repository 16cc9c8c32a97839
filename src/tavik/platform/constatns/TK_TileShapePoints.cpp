/*
 * Scales the unit polygons of the tile shapes for physics, pixel points and drawing, and measures
 * their area. Every method reads its points through ring, so an unknown code behaves like a shape
 * without points.
 */
#include "tavik/platform/constatns/TK_TileShapePoints.h"

#include "runtime/Graphics.h"
#include "tavik/platform/data/TK_Point.h"

namespace tavik {

namespace {
std::span<const runtime::Point> ring(std::uint32_t shapeIndex) {
  if (shapeIndex >= TK_TileShape::TOTAL_SHAPES) return {};
  return TK_TileShapePoints::POINTS[shapeIndex].view();
}
}  // namespace

std::vector<physics::Vec2> TK_TileShapePoints::getPhysicShape(std::uint32_t shapeIndex, double cellSize) {
  std::vector<physics::Vec2> out;
  for (const runtime::Point& p : ring(shapeIndex)) out.push_back({p.x * cellSize, p.y * cellSize});
  return out;
}

std::vector<TK_Point*> TK_TileShapePoints::getShapePoints(std::uint32_t shapeIndex, double cellSize) {
  std::vector<TK_Point*> out;
  for (const runtime::Point& p : ring(shapeIndex)) out.push_back(TK_Point::create(p.x * cellSize, p.y * cellSize));
  return out;
}

// The fill is ended outside the test, so the caller's fill is closed even when nothing was traced.
void TK_TileShapePoints::drawTile(runtime::Graphics& graphics, double cellSize, std::uint32_t shapeIndex) {
  std::span<const runtime::Point> points = ring(shapeIndex);
  if (!points.empty()) {
    graphics.moveTo(points[0].x * cellSize, points[0].y * cellSize);
    for (std::size_t i = 1; i < points.size(); ++i) graphics.lineTo(points[i].x * cellSize, points[i].y * cellSize);
    graphics.lineTo(points[0].x * cellSize, points[0].y * cellSize);
  }
  graphics.endFill();
}

// Sums the cross products of neighbouring points and halves the result. Clockwise rings with y
// down come out positive: TR1 gives -1 + 1 + 1 = 1, so 0.5.
double TK_TileShapePoints::area(std::uint32_t shapeIndex) {
  std::span<const runtime::Point> points = ring(shapeIndex);
  double twice = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const runtime::Point& a = points[i];
    // The remainder joins the last point back to the first.
    const runtime::Point& b = points[(i + 1) % points.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

}  // namespace tavik
