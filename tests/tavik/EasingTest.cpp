/*
 * Checks the easing curves through their shared call shape f(t, b, c, d): elapsed time, start
 * value, change and duration. A table of named curves lets one loop test the end points, while
 * separate tests measure overshoot and compare the combined curves with the simple ones they are
 * built from. The curves are plain functions without state, so the checks can run in any order.
 */
#include "tavik/platform/tweener/TK_Easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using tavik::EaseFunction;
using E = tavik::TK_Easing;

namespace {
struct Curve {
  const char* name;
  EaseFunction f;
};
const Curve kCurves[] = {
    {"linear", E::linear},         {"quadIn", E::quadIn},           {"quadOut", E::quadOut},
    {"quadInOut", E::quadInOut},   {"quadOutIn", E::quadOutIn},     {"cubicIn", E::cubicIn},
    {"cubicOut", E::cubicOut},     {"cubicInOut", E::cubicInOut},   {"cubicOutIn", E::cubicOutIn},
    {"quartIn", E::quartIn},       {"quartOut", E::quartOut},       {"quartInOut", E::quartInOut},
    {"quartOutIn", E::quartOutIn}, {"quintIn", E::quintIn},         {"quintOut", E::quintOut},
    {"quintInOut", E::quintInOut}, {"outInQuint", E::outInQuint},   {"sineIn", E::sineIn},
    {"sineOut", E::sineOut},       {"sineInOut", E::sineInOut},     {"sineOutIn", E::sineOutIn},
    {"expoOut", E::expoOut},       {"expoInOut", E::expoInOut},     {"circIn", E::circIn},
    {"circOut", E::circOut},       {"circInOut", E::circInOut},     {"circOutIn", E::circOutIn},
    {"elasticIn", E::elasticIn},   {"elasticOut", E::elasticOut},   {"elasticInOut", E::elasticInOut},
    {"elasticOutIn", E::elasticOutIn}, {"backIn", E::backIn},       {"backOut", E::backOut},
    {"slowBackOut", E::slowBackOut}, {"slowBackIn", E::slowBackIn}, {"backInOut", E::backInOut},
    {"backOutIn", E::backOutIn},   {"bounceIn", E::bounceIn},       {"bounceOut", E::bounceOut},
    {"bounceInOut", E::bounceInOut}, {"bounceOutIn", E::bounceOutIn},
};

// Samples 1001 points, both ends included, with start 0, change 1 and duration 1. A maximum above
// 1 is therefore overshoot, and a minimum below 0 is the pull back before the start.
std::pair<double, double> range(EaseFunction f) {
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i <= 1000; ++i) {
    double v = f(i / 1000.0, 0, 1, 1);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  return {lo, hi};
}
}  // namespace

TEST(Easing, EveryCurveStartsAtBAndEndsAtBPlusC) {
  for (const Curve& curve : kCurves) {
    for (double d : {1.0, 12.0, 20.0}) {
      EXPECT_NEAR(curve.f(0, 5, -3, d), 5, 1e-9) << curve.name << " d=" << d;
      EXPECT_NEAR(curve.f(d, 5, -3, d), 2, 1e-9) << curve.name << " d=" << d;
    }
  }
  // The expo corrections keep their shortfall at the end.
  EXPECT_DOUBLE_EQ(E::expoIn(0, 10, 100, 30), 10);
  // The shortfall is a thousandth of the change, 0.1 of 100. The combined curve below runs its
  // last half over a change of 50, so it misses by 0.05.
  EXPECT_NEAR(E::expoIn(30, 10, 100, 30), 10 + 100 - 0.1, 1e-9);
  EXPECT_NEAR(E::expoOutIn(30, 10, 100, 30), 10 + 100 - 0.05, 1e-9);
}

TEST(Easing, OvershootOfTheBackAndElasticCurves) {
  EXPECT_NEAR(range(E::backOut).second, 1.213, 0.002);
  EXPECT_NEAR(range(E::slowBackOut).second, 1.090, 0.002);
  EXPECT_NEAR(range(E::backIn).first, -0.213, 0.002);
  EXPECT_NEAR(range(E::slowBackIn).first, -0.090, 0.002);
  EXPECT_NEAR(range(E::backInOut).second, 1.10, 0.003);
  EXPECT_NEAR(range(E::elasticOut).second, 1.37, 0.01);
  // A negative change is its own amplitude: the curve mirrors.
  for (double t : {0.1, 0.35, 0.8}) {
    EXPECT_DOUBLE_EQ(E::elasticOut(t, 0, -1, 1), -E::elasticOut(t, 0, 1, 1));
    EXPECT_DOUBLE_EQ(E::elasticIn(t, 0, -1, 1), -E::elasticIn(t, 0, 1, 1));
  }
}

TEST(Easing, HalvesOfTheOutInCurves) {
  // The first half runs the Out curve over half the change.
  EXPECT_DOUBLE_EQ(E::quadOutIn(5, 0, 10, 20), E::quadOut(10, 0, 5, 20));
  EXPECT_DOUBLE_EQ(E::quadOutIn(10, 0, 10, 20), 5);
  // Past the middle, the In curve starts from the half value with its time doubled: 2 * 15 - 20 =
  // 10, which gives 5 + 5 * 0.25 = 6.25.
  EXPECT_DOUBLE_EQ(E::quadOutIn(15, 0, 10, 20), E::quadIn(10, 5, 5, 20));
  EXPECT_DOUBLE_EQ(E::bounceInOut(10, 0, 10, 20), 5);
  EXPECT_DOUBLE_EQ(E::linear(3, 1, 10, 4), 8.5);
}
