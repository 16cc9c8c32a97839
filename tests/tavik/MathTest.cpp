/*
 * Pins down the numeric and geometric helpers with small cases that can be worked out by hand.
 * Most of them are pure functions of their arguments; the random helper also depends on a static
 * switch, which a guard object sets and restores. Screen coordinates are used, with y growing
 * downward, so positive degrees turn clockwise. Many cases sit on a boundary such as a shared
 * edge, reversed limits or a zero length, because callers can depend on the exact answer there.
 */
#include "tavik/platform/math/TK_Math.h"

#include <gtest/gtest.h>

#include <cmath>

using tavik::TK_Math;
using P = runtime::Point;
using R = runtime::Rectangle;

namespace {
// Switches the deterministic mode on for one test and restores the switch after it.
struct PseudoRandom {
  // Member initialisers run before the constructor body, so this captures the old switch before it
  // is overwritten.
  bool saved = TK_Math::pseudoRandom;
  explicit PseudoRandom(bool on) { TK_Math::pseudoRandom = on; }
  ~PseudoRandom() { TK_Math::pseudoRandom = saved; }
};
}  // namespace

TEST(Math, RandomInDeterministicAndNormalMode) {
  {
    PseudoRandom on(true);
    EXPECT_EQ(TK_Math::random(1, 2), 1.5);
    // The deterministic mode returns the middle of the range. Here that is -2.5, and the half is
    // rounded upward to -2, not away from zero.
    EXPECT_EQ(TK_Math::random(-3, -2, true), -2);
    EXPECT_EQ(TK_Math::random(1, 3, true), 2);
    EXPECT_EQ(TK_Math::random(100, 250, true), 175);
    EXPECT_EQ(TK_Math::random(4, 4), 4);
  }
  PseudoRandom off(false);
  int seen[4] = {};
  for (int i = 0; i < 2000; ++i) {
    double v = TK_Math::random(1, 3, true);
    ASSERT_TRUE(v == 1 || v == 2 || v == 3);
    ++seen[static_cast<int>(v)];
  }
  // Rounding an even spread over 1 to 3 gives the value 2 the span from 1.5 to 2.5, half of the
  // range, and leaves each end a quarter. About 1000 of the 2000 draws are therefore 2.
  EXPECT_GT(seen[2], seen[1]);
  EXPECT_GT(seen[2], seen[3]);
  EXPECT_EQ(TK_Math::random(4, 4), 4);
}

TEST(Math, MovesTowardATarget) {
  // The sign of the step is ignored; the direction comes from the target. A step that would pass
  // the target stops on it, as 9 + 3 does at 10.
  EXPECT_EQ(TK_Math::linearMove(0, 10, -3), 3);
  EXPECT_EQ(TK_Math::linearMove(9, 10, 3), 10);
  EXPECT_EQ(TK_Math::linearMove(10, 10, 3), 10);
  EXPECT_EQ(TK_Math::linearMove(10, 0, 4), 6);
  EXPECT_EQ(TK_Math::smoothMove(0, 10), 1);
  EXPECT_EQ(TK_Math::smoothMove(0, 10, 0.1, true), 1);
  // A quarter of the way from 10 to 0 is 7.5, and the whole-number mode lands on 7, the side
  // nearer the target.
  EXPECT_EQ(TK_Math::smoothMove(10, 0, 0.25, true), 7);
  EXPECT_DOUBLE_EQ(TK_Math::smoothMove(0, 0.0001), 0.001);  // the smallest step passes the target
  EXPECT_DOUBLE_EQ(TK_Math::smoothMove(0, -0.0001), -0.001);
  EXPECT_EQ(TK_Math::smoothMove(5, 5), 5);  // no drift once there
  EXPECT_EQ(TK_Math::smoothMove(5, 5, 0.1, true), 5);
}

TEST(Math, ComparisonsAndClamps) {
  EXPECT_TRUE(TK_Math::isEqualInt(3, 4, 1));
  EXPECT_FALSE(TK_Math::isEqualInt(3, 5, 1));
  EXPECT_TRUE(TK_Math::isEqualInt(3.9, 4.2, 1));  // cut to 3 and 4
  // With the limits reversed the two clamps disagree: one ends on the last argument, the other on
  // the middle one. They can't be swapped for each other unless the limits are known to be in
  // order.
  EXPECT_EQ(TK_Math::cropToRange(20, 10, 5), 5);
  EXPECT_EQ(TK_Math::valueInRange(20, 10, 5), 10);
  EXPECT_TRUE(std::isnan(TK_Math::cropToRange(NAN, 0, 1)));
  EXPECT_TRUE(TK_Math::logicalXOR(true, false));
  EXPECT_FALSE(TK_Math::logicalXOR(true, true));
}

TEST(Math, TimeTextAndDecimals) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Hours are dropped, so a full hour wraps back to 0:00.
  for (Case c : {Case{0, "0:00"}, Case{65, "1:05"}, Case{600, "10:00"}, Case{3599, "59:59"}, Case{3600, "0:00"}})
    EXPECT_EQ(TK_Math::getTimeString(c.seconds), c.text) << c.seconds;
  EXPECT_DOUBLE_EQ(TK_Math::roundTo(2.36, 1), 2.4);
  EXPECT_DOUBLE_EQ(TK_Math::roundTo(2.5, 0), 3);
  EXPECT_DOUBLE_EQ(TK_Math::roundTo(-2.5, 0), -3);
  EXPECT_DOUBLE_EQ(TK_Math::roundTo(1.005, 2), 1.0);  // 1.005 is stored a little below
  EXPECT_DOUBLE_EQ(TK_Math::roundTo(9.996, 2), 10);
  EXPECT_DOUBLE_EQ(TK_Math::roundTo(0.125, 2), 0.13);
}

TEST(Math, AnglesAndRotation) {
  P o{0, 0};
  // Straight left is reported as -180, not 180, while a point slightly below that axis gives a
  // positive angle. Equal points have no direction and give NaN.
  EXPECT_EQ(TK_Math::getTwoPointsAngle(o, P{-1, 0}), -180);
  EXPECT_EQ(TK_Math::getTwoPointsAngle(o, P{0, 1}), 90);
  EXPECT_EQ(TK_Math::getTwoPointsAngle(o, P{0, -1}), -90);
  EXPECT_DOUBLE_EQ(TK_Math::getTwoPointsAngle(o, P{-1, -1}), -135);
  EXPECT_DOUBLE_EQ(TK_Math::getTwoPointsAngle(o, P{-1, 1}), 135);
  EXPECT_TRUE(std::isnan(TK_Math::getTwoPointsAngle(o, o)));
  EXPECT_NEAR(TK_Math::getAngle(P{1, 0}, o, P{0, 1}), 90, 1e-12);
  // Collinear rays whose cosine rounds past -1 still give 180, not NaN.
  EXPECT_DOUBLE_EQ(TK_Math::getAngle(P{0.1, 0.3}, o, P{-0.2, -0.6}), 180);
  EXPECT_TRUE(std::isnan(TK_Math::getAngle(o, o, P{1, 1})));

  P p{1, 0};
  TK_Math::rotatePointToDegree(p, 90);  // clockwise on screen: to straight down
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);
  TK_Math::rotatePointToRadians(p, M_PI / 2);  // the opposite sense: back
  EXPECT_NEAR(p.x, 1, 1e-12);
  EXPECT_NEAR(p.y, 0, 1e-12);

  runtime::Matrix m;
  m.tx = 20;
  m.ty = 10;
  // The offset (20, 10) lies 10 to the right of the pivot. A clockwise quarter turn puts it 10
  // below, at (10, 20), and turns the matrix itself as well.
  TK_Math::rotateAroundPoint(m, 10, 10, 90);
  EXPECT_NEAR(m.tx, 10, 1e-12);
  EXPECT_NEAR(m.ty, 20, 1e-12);
  EXPECT_NEAR(m.b, 1, 1e-12);

  // The result points away from the inside of the angle: the rays run right and down, the vector
  // up and left.
  P bis = TK_Math::getBisectrix(P{100, 0}, o, P{0, 100});
  EXPECT_NEAR(bis.x, -50, 1e-9);
  EXPECT_NEAR(bis.y, -50, 1e-9);
  // The distance of 500 is reduced to 100 along the same direction, so both coordinates are
  // divided by 5.
  P min = TK_Math::getMinPoint(P{300, 400}, o);
  EXPECT_NEAR(min.x, 60, 1e-12);
  EXPECT_NEAR(min.y, 80, 1e-12);
}

TEST(Math, LinesAndSegments) {
  tavik::TK_Line line = TK_Math::getLine(P{0, 0}, P{2, 0});
  EXPECT_EQ(line.toString(), "[0, -2, 0]");
  EXPECT_EQ(tavik::TK_Line().toString(), "[1, 1, 1]");
  tavik::TK_Line vertical = TK_Math::getLine(P{1, 0}, P{1, 5});
  auto cross = TK_Math::crossLines(line, vertical);
  ASSERT_TRUE(cross.has_value());
  EXPECT_DOUBLE_EQ(cross->x, 1);
  EXPECT_DOUBLE_EQ(cross->y, 0);
  EXPECT_FALSE(TK_Math::crossLines(line, TK_Math::getLine(P{0, 3}, P{5, 3})).has_value());
  EXPECT_TRUE(TK_Math::isEqualLines(line, TK_Math::getLine(P{5, 0}, P{7, 0})));
  EXPECT_TRUE(TK_Math::segmentCross(P{0, 0}, P{10, 0}, P{10, 0}, P{10, 10}));
  EXPECT_FALSE(TK_Math::segmentCross(P{0, 0}, P{10, 0}, P{11, 0}, P{11, 10}));
  EXPECT_TRUE(TK_Math::pointInSegment(P{0, 0}, P{10, 10}, P{5, 5}));
  EXPECT_FALSE(TK_Math::pointInSegment(P{0, 0}, P{10, 10}, P{11, 11}));
}

TEST(Math, Rectangles) {
  // A shared edge counts as crossing although the common area is 0, so the two calls answer
  // different questions.
  EXPECT_TRUE(TK_Math::rectCross(R{0, 0, 10, 10}, R{10, 0, 5, 5}));
  EXPECT_EQ(TK_Math::rectCrossingArea(R{0, 0, 10, 10}, R{10, 0, 5, 5}), 0);
  EXPECT_EQ(TK_Math::rectCrossingArea(R{0, 0, 10, 10}, R{2, 2, 3, 3}), 9);
  R r{1.5, -2.5, 3.2, 4};
  // The position is rounded down and the size up: 1.5 becomes 1, -2.5 becomes -3 and 3.2 becomes
  // 4.
  EXPECT_EQ(TK_Math::roundRect(r), (R{1, -3, 4, 4}));
  EXPECT_EQ(TK_Math::resizeRect(r, 2, 1), (R{-1, -4, 8, 6}));
  EXPECT_EQ(TK_Math::getPolyRect({P{3, 1}, P{-2, 4}, P{0, 0}}), (R{-2, 0, 5, 4}));
}

TEST(Math, Polygons) {
  TK_Math::Points square{P{0, 0}, P{10, 0}, P{10, 10}, P{0, 10}};
  TK_Math::Points diamond{P{5, 0}, P{10, 5}, P{5, 10}, P{0, 5}};
  TK_Math::Points notched{P{0, 0}, P{4, 0}, P{4, 6}, P{6, 6}, P{6, 0}, P{10, 0}, P{10, 10}, P{0, 10}};
  struct Case {
    const TK_Math::Points* poly;
    P point;
    bool inside;
  };
  Case cases[] = {
      {&square, {5, 5}, true},    {&square, {15, 5}, false},  {&square, {5, 0}, false},  // upper edge
      {&square, {5, 10}, true},   {&square, {0, 5}, true},    {&square, {10, 5}, true},  // lower, sides
      {&diamond, {5, 5}, true},   {&diamond, {5, -3}, false}, {&diamond, {1, 1}, false},
      {&diamond, {0, 20}, false},  // the ray only touches the left corner
      {&notched, {5, 3}, false},  {&notched, {5, 8}, true},   {&notched, {2, 3}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TK_Math::pointInPoly(c.point, *c.poly), c.inside) << c.point.x << "," << c.point.y;

  // The first and third edges cross at (5, 5), which makes a bow tie.
  EXPECT_FALSE(TK_Math::polyIsCorrect({P{0, 0}, P{10, 10}, P{10, 0}, P{0, 10}}));
  EXPECT_TRUE(TK_Math::polyIsCorrect(square));
  EXPECT_TRUE(TK_Math::polyIsCorrect({P{0, 0}, P{10, 10}, P{0, 10}}));
  EXPECT_DOUBLE_EQ(TK_Math::getPolyArea(square), 100);
  EXPECT_DOUBLE_EQ(TK_Math::getPolyArea(diamond), 50);
  P center = TK_Math::getPolyCenter(square);
  EXPECT_EQ(center, (P{5, 5}));
  EXPECT_TRUE(std::isnan(TK_Math::getPolyCenter({}).x));

  TK_Math::Points pts{P{0, 0}, P{10, 0}, P{0, 10}, P{11, 11}};
  EXPECT_FALSE(TK_Math::ptsInTriangle(pts[0], pts[1], pts[2], pts));  // its own vertices are skipped
  pts.push_back(P{0, 0});  // an equal point that is not a vertex object counts
  EXPECT_TRUE(TK_Math::ptsInTriangle(pts[0], pts[1], pts[2], pts));
  // Joined to the corners, the point makes triangles of 26, 26 and 2. They sum to 54 against the
  // triangle's 50, an excess of 4 that fits the tolerance.
  EXPECT_TRUE(TK_Math::ptsInTriangle(P{0, 0}, P{10, 0}, P{0, 10}, {P{5.2, 5.2}}));  // just outside: within 5 px²
  EXPECT_EQ(TK_Math::triangleArea(P{0, 0}, P{10, 0}, P{0, 10}), 50);
  EXPECT_EQ(TK_Math::vectorMul(P{0, 0}, P{10, 0}, P{10, 10}, 1), 100);  // clockwise on screen
  EXPECT_EQ(TK_Math::scalMul(P{1, 0}, P{0, 0}, P{0, 1}), 0);
}
