/*
 * Checks that an outline is split into convex pieces that cover its inside and nothing else.
 * Outlines are written in cell units, scaled to pixels by `cells`, and run as a table through one
 * parameterised test, which judges the pieces by corner turns, summed area and winding numbers at
 * sample points. Separate tests pin the piece counts, the refused outlines with their fallback,
 * and an outline with a hole.
 */
#include "physics/ConvexSplit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using physics::ConvexSplit;
using physics::Vec2;
using Polygon = ConvexSplit::Polygon;

namespace {

// Side of a cell in px. Areas in the table are in cells, so they are multiplied by its square: 3
// cells are 3 * 4900 = 14700.
constexpr double kCell = 70.0;

Polygon cells(std::initializer_list<Vec2> pts) {
  Polygon out;
  for (Vec2 p : pts) out.push_back(p * kCell);
  return out;
}

// Nonzero winding number of `ring` around `p`.
int winding(const Polygon& ring, Vec2 p) {
  // Counts the edges to the right of `p` that cross its height: +1 where y grows, -1 where it
  // shrinks. Inside a clockwise square only the right edge counts, giving 1; left of the square
  // both sides count and cancel to 0.
  int w = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    Vec2 a = ring[i], b = ring[(i + 1) % ring.size()];
    double side = (b - a).cross(p - a);
    // One end is inclusive and the other exclusive, so a vertex at exactly `p.y` is not counted
    // twice and a horizontal edge is not counted.
    if (a.y <= p.y && b.y > p.y && side > 0) ++w;
    if (b.y <= p.y && a.y > p.y && side < 0) --w;
  }
  return w;
}

// Accepts only clockwise turns and straight corners, with a little room for rounding. An empty
// ring skips the loop and fails on the size check.
bool isConvex(const Polygon& ring) {
  for (std::size_t i = 0; i < ring.size(); ++i) {
    Vec2 a = ring[i], b = ring[(i + 1) % ring.size()], c = ring[(i + 2) % ring.size()];
    if ((b - a).cross(c - b) < -1e-9) return false;
  }
  return ring.size() >= 3;
}

struct Case {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  std::string name;
  Polygon outline;
  double area;  // in cells
};

// GoogleTest finds this through the namespace of `Case`; without it a failure would dump the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

}  // namespace

class ConvexSplitTable : public ::testing::TestWithParam<Case> {};

// Every piece is convex and clockwise on screen, their areas add up to the outline's, and every
// sample point lies in exactly one piece when it lies inside the outline, in none otherwise.
TEST_P(ConvexSplitTable, CoversExactlyTheInside) {
  const Case& c = GetParam();
  ConvexSplit::Result r = ConvexSplit::split(c.outline);
  ASSERT_TRUE(r.ok);
  double total = 0;
  for (const Polygon& piece : r.pieces) {
    EXPECT_TRUE(isConvex(piece));
    double a = ConvexSplit::signedArea(piece);
    EXPECT_GT(a, 0.0);
    total += a;
  }
  // The total alone would let an overlap hide a gap of the same size, so the sampling below checks
  // places as well.
  EXPECT_NEAR(total, c.area * kCell * kCell, 1e-6);
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (Vec2 p : c.outline) minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  // Sampling starts just outside the bounding box and runs past its far side, so points outside
  // are tested too. The steps do not divide 70, which shifts the samples from cell to cell.
  for (double x = minX - 3.3; x < maxX + 4; x += 2.9)
    for (double y = minY - 3.1; y < maxY + 4; y += 3.7) {
      Vec2 p{x, y};
      int inPieces = 0;
      // An overlap counts 2 here and a gap 0.
      for (const Polygon& piece : r.pieces) inPieces += winding(piece, p) != 0;
      ASSERT_EQ(inPieces, winding(c.outline, p) != 0 ? 1 : 0) << "at " << x << ", " << y;
    }
}

// Slits and spikes add no area: the ring on a slit is 3 * 3 cells less the one-cell gap, 8.
INSTANTIATE_TEST_SUITE_P(
    ComposerOutlines, ConvexSplitTable,
    ::testing::Values(
        Case{"OneSquare", cells({{3, 2}, {4, 2}, {4, 3}, {3, 3}}), 1},
        Case{"Row", cells({{0, 0}, {3, 0}, {3, 1}, {0, 1}}), 3},
        Case{"RowUnsimplified", cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}), 3},
        Case{"L", cells({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {0, 2}}), 3},
        Case{"RingHangingOnASlit", cells({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 0}, {3, 0}, {3, 3}, {0, 3}}), 8},
        Case{"ThirteenSquares", cells({{0, 1}, {1, 1}, {1, 0}, {4, 0}, {4, 4}, {1, 4}, {1, 3}, {1, 2}, {0, 2}}), 13},
        Case{"SlitIntoTheInside", cells({{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {1, 2}, {0, 2}}), 4},
        Case{"SpikeOutAndBack", cells({{0, 0}, {1, 0}, {1.5, -1}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}), 2},
        Case{"TriangleBesideSquare", cells({{0, 1}, {1, 0}, {2, 0}, {2, 1}}), 1.5},
        Case{"SquareOnHalfHeight", cells({{0, 0}, {1, 0}, {1, 1.5}, {0, 1.5}}), 1.5},
        Case{"SquareOnHalfWidth", cells({{0, 0}, {1, 0}, {1, 2}, {0.5, 2}, {0.5, 1}, {0, 1}}), 1.5},
        Case{"HalfSlopeBesideSquare", cells({{0, 1}, {1, 0.5}, {1, 0}, {2, 0}, {2, 1}}), 1.25},
        Case{"RampOfThree", cells({{0, 3}, {2, 1}, {3, 0}, {4, 0}, {4, 3}}), 7.5},
        Case{"SteepSlopes", cells({{1, 1}, {1.5, 0}, {2, 0}, {2, 2}, {0.5, 2}}), 2.0},
        Case{"LoopAroundAGap", cells({{0, 0}, {1, 0.5}, {1, 0}, {3, 0}, {3, 1}, {2, 1.5}, {2, 2}, {3, 2.5}, {3, 3}, {1, 3}, {1, 1.5}, {0, 1}}), 6},
        Case{"LobesMeetingInOnePoint", cells({{0, 0}, {0.5, 0}, {0.5, 1}, {1, 1}, {1, 2}, {0.5, 2}, {0.5, 1}, {0, 1}}), 1},
        Case{"CounterClockwise", cells({{0, 0}, {0, 1}, {2, 1}, {2, 0}}), 2}),
    [](const auto& info) { return info.param.name; });

TEST(ConvexSplit, JoinsPiecesIntoFewConvexOnes) {
  // A ramp is one convex piece; an L needs two.
  EXPECT_EQ(ConvexSplit::split(cells({{0, 3}, {2, 1}, {3, 0}, {4, 0}, {4, 3}})).pieces.size(), 1u);
  EXPECT_EQ(ConvexSplit::split(cells({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {0, 2}})).pieces.size(), 2u);
  // The ring has four inward corners where the L has one.
  EXPECT_EQ(ConvexSplit::split(cells({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 0}, {3, 0}, {3, 3}, {0, 3}})).pieces.size(), 4u);
}

TEST(ConvexSplit, FailsOnOutlinesWithoutASoundInside) {
  // The outline wound twice has a signed area of 2 cells but covers only one.
  const Polygon bad[] = {
      {},
      cells({{0, 0}, {1, 0}}),
      cells({{0, 0}, {1, 0}, {2, 0}}),                    // no area
      cells({{0, 0}, {1, 1}, {1, 0}, {0, 1}}),            // a bow tie: its signed area is 0
      cells({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}),  // wound twice
      {{0, 0}, {NAN, 0}, {1, 1}},
  };
  for (const Polygon& p : bad) EXPECT_FALSE(ConvexSplit::split(p).ok);
  Polygon fallback = cells({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // `bad[3]` is the bow tie, so the given pieces come back unchanged.
  auto pieces = ConvexSplit::splitOr(bad[3], {fallback});
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0], fallback);
}

TEST(ConvexSplit, FillsOutlinesTogetherWithHoles) {
  // The second ring runs against the first, so the winding inside it is 1 - 1 = 0 and 9 - 1 = 8
  // cells remain.
  std::vector<Polygon> rings = {cells({{0, 0}, {3, 0}, {3, 3}, {0, 3}}), cells({{1, 1}, {1, 2}, {2, 2}, {2, 1}})};
  ConvexSplit::Result r = ConvexSplit::split(rings);
  ASSERT_TRUE(r.ok);
  double total = 0;
  for (auto& p : r.pieces) total += ConvexSplit::signedArea(p);
  EXPECT_NEAR(total, 8 * kCell * kCell, 1e-6);
}
