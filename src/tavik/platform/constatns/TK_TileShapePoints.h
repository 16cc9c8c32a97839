#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "physics/Vec2.h"
#include "runtime/Point.h"
#include "tavik/platform/constatns/TK_TileShape.h"

namespace runtime {
class Graphics;
}

namespace tavik {

class TK_Point;

// The polygon of every tile shape in unit coordinates: the cell is (0, 0) to (1, 1), y down.
// Each ring runs clockwise on screen from its first point; the shape composer reads the points
// and their order (a cell's sides are consecutive points on one cell edge). Code 0 has no ring.
class TK_TileShapePoints {
 public:
  // A ring of up to four unit points.
  struct Ring {
    std::uint32_t count;
    std::array<runtime::Point, 4> points;

    std::span<const runtime::Point> view() const { return {points.data(), count}; }
  };

  // Indexed by shape code 0-34.
  static constexpr std::array<Ring, TK_TileShape::TOTAL_SHAPES> POINTS = {{
      {0, {}},                                        // NUL
      {4, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},        // RC1
      {4, {{{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}}}},    // RV1
      {4, {{{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}}}},    // RV2
      {4, {{{0, 0}, {1, 0}, {1, 0.5}, {0, 0.5}}}},    // RH1
      {4, {{{0, 0.5}, {1, 0.5}, {1, 1}, {0, 1}}}},    // RH2
      {3, {{{0, 1}, {1, 0}, {1, 1}}}},                // TR1
      {3, {{{0, 0}, {1, 1}, {0, 1}}}},                // TR2
      {3, {{{0, 0}, {1, 0}, {1, 1}}}},                // TR3
      {3, {{{0, 0}, {1, 0}, {0, 1}}}},                // TR4
      {4, {{{0, 0.5}, {1, 0}, {1, 1}, {0, 1}}}},      // TP1
      {4, {{{0, 0}, {1, 0.5}, {1, 1}, {0, 1}}}},      // TP2
      {4, {{{0, 0}, {1, 0}, {1, 1}, {0, 0.5}}}},      // TP3
      {4, {{{0, 0}, {1, 0}, {1, 0.5}, {0, 1}}}},      // TP4
      {4, {{{0.5, 0}, {1, 0}, {1, 1}, {0, 1}}}},      // TP5
      {4, {{{0, 0}, {0.5, 0}, {1, 1}, {0, 1}}}},      // TP6
      {4, {{{0, 0}, {1, 0}, {1, 1}, {0.5, 1}}}},      // TP7
      {4, {{{0, 0}, {1, 0}, {0.5, 1}, {0, 1}}}},      // TP8
      {3, {{{0, 1}, {1, 0.5}, {1, 1}}}},              // TH1
      {3, {{{0, 0.5}, {1, 1}, {0, 1}}}},              // TH2
      {3, {{{0, 0}, {1, 0}, {1, 0.5}}}},              // TH3
      {3, {{{0, 0}, {1, 0}, {0, 0.5}}}},              // TH4
      {3, {{{0, 0.5}, {1, 0}, {1, 0.5}}}},            // TH5
      {3, {{{0, 0}, {1, 0.5}, {0, 0.5}}}},            // TH6
      {3, {{{0, 0.5}, {1, 0.5}, {1, 1}}}},            // TH7
      {3, {{{0, 0.5}, {1, 0.5}, {0, 1}}}},            // TH8
      {3, {{{1, 0}, {1, 1}, {0.5, 1}}}},              // TV1
      {3, {{{0, 0}, {0.5, 1}, {0, 1}}}},              // TV2
      {3, {{{0.5, 0}, {1, 0}, {1, 1}}}},              // TV3
      {3, {{{0, 0}, {0.5, 0}, {0, 1}}}},              // TV4
      {3, {{{0.5, 0}, {0.5, 1}, {0, 1}}}},            // TV5
      {3, {{{0.5, 0}, {1, 1}, {0.5, 1}}}},            // TV6
      {3, {{{0, 0}, {0.5, 0}, {0.5, 1}}}},            // TV7
      {3, {{{0.5, 0}, {1, 0}, {0.5, 1}}}},            // TV8
      {4, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},        // ADV_RC
  }};

  // The ring scaled to `cellSize` px, relative to the cell's top-left corner; empty for code 0
  // and for codes of 35 or more.
  static std::vector<physics::Vec2> getPhysicShape(std::uint32_t shapeIndex, double cellSize);
  // The same points cut toward zero to whole pixels, as pooled points the caller disposes.
  static std::vector<TK_Point*> getShapePoints(std::uint32_t shapeIndex, double cellSize);
  // Traces the outline (moveTo the first point, lineTo the others and back to the first) and
  // ends the fill that the caller began; a shape without a ring only ends the fill.
  static void drawTile(runtime::Graphics& graphics, double cellSize, std::uint32_t shapeIndex);
  // The ring's area in unit squares (0 without a ring).
  static double area(std::uint32_t shapeIndex);
};

}  // namespace tavik
