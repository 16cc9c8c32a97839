#include <gtest/gtest.h>

#include <vector>

#include "runtime/Errors.h"
#include "tavik/platform/textures/TK_MaxRects.h"

using tavik::TK_MaxRects;
using Rect = runtime::Rectangle;

namespace runtime {
inline void PrintTo(const Rectangle& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace runtime

namespace {

// The invariants after every insert: free rectangles lie in the bin, overlap no used rectangle
// and none lies inside another.
::testing::AssertionResult sound(const TK_MaxRects& p) {
  auto overlap = [](const Rect& a, const Rect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
  };
  auto inside = [](const Rect& a, const Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.right() <= b.right() && a.bottom() <= b.bottom();
  };
  for (std::size_t i = 0; i < p.freeRectangles.size(); ++i) {
    const Rect& f = p.freeRectangles[i];
    if (f.x < 0 || f.y < 0 || f.right() > p.binWidth || f.bottom() > p.binHeight)
      return ::testing::AssertionFailure() << "free rectangle " << i << " leaves the bin";
    for (const Rect& u : p.usedRectangles)
      if (overlap(f, u)) return ::testing::AssertionFailure() << "free rectangle " << i << " overlaps a used one";
    for (std::size_t j = 0; j < p.freeRectangles.size(); ++j)
      if (i != j && inside(f, p.freeRectangles[j]))
        return ::testing::AssertionFailure() << "free rectangle " << i << " lies inside " << j;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(MaxRects, ShortSideFitPlacesSplitsAndFillsExactly) {
  TK_MaxRects p(256, 256);
  Rect r = p.insert(100, 50, TK_MaxRects::SHORT_SIDE_FIT);
  EXPECT_EQ(r, (Rect{0, 0, 100, 50}));
  EXPECT_EQ(p.freeRectangles, (std::vector<Rect>{{0, 50, 256, 206}, {100, 0, 156, 256}}));
  EXPECT_EQ(p.insert(156, 256, TK_MaxRects::SHORT_SIDE_FIT), (Rect{100, 0, 156, 256}));
  EXPECT_TRUE(sound(p));

  TK_MaxRects full(256, 256);
  EXPECT_EQ(full.insert(256, 256, TK_MaxRects::SHORT_SIDE_FIT), (Rect{0, 0, 256, 256}));
  EXPECT_TRUE(full.freeRectangles.empty());
  for (int method = 0; method <= 4; ++method) EXPECT_EQ(full.insert(1, 1, method).height, 0) << method;
}

TEST(MaxRects, RectanglesThatFitNowhereOrUnknownRulesChangeNothing) {
  for (int method = 0; method <= 5; ++method) {
    TK_MaxRects p(128, 64);
    p.insert(100, 40, TK_MaxRects::SHORT_SIDE_FIT);
    std::vector<Rect> freeBefore = p.freeRectangles, usedBefore = p.usedRectangles;
    // Wider than every free rectangle, larger than the bin, and any size with rule 5.
    for (auto [w, h] : {std::pair{120, 30}, {300, 10}, {method == 5 ? 4 : 129, 4}}) {
      Rect r = p.insert(w, h, method);
      EXPECT_EQ(r.width * r.height, 0) << method;
      EXPECT_EQ(p.freeRectangles, freeBefore) << method;
      EXPECT_EQ(p.usedRectangles, usedBefore) << method;
    }
  }
}

TEST(MaxRects, RotationOnlyWhenAllowed) {
  TK_MaxRects turned(128, 64, true);
  EXPECT_EQ(turned.insert(50, 100, TK_MaxRects::SHORT_SIDE_FIT), (Rect{0, 0, 100, 50}));
  TK_MaxRects upright(128, 64);
  EXPECT_EQ(upright.insert(50, 100, TK_MaxRects::SHORT_SIDE_FIT).height, 0);
  EXPECT_TRUE(upright.usedRectangles.empty());
  // Each rule turns the rectangle when only the turned one fits.
  for (int method = 0; method <= 4; ++method) {
    TK_MaxRects p(128, 64, true);
    EXPECT_EQ(p.insert(60, 120, method), (Rect{0, 0, 120, 60})) << method;
  }
}

TEST(MaxRects, EachRuleScoresAndBreaksTiesAsDocumented) {
  struct Case {
    const char* what;
    int method;
    std::vector<Rect> used, free;
    int w, h;
    Rect want;
  };
  const std::vector<Case> cases = {
      // leftovers (10, 20) and (10, 10): the same short side, the larger leftover decides
      {"short side, tie on the short side", TK_MaxRects::SHORT_SIDE_FIT, {}, {{0, 0, 30, 50}, {40, 0, 30, 40}}, 20, 30,
       {40, 0, 20, 30}},
      {"short side, a full tie keeps list order", TK_MaxRects::SHORT_SIDE_FIT, {},
       {{40, 0, 30, 40}, {0, 0, 30, 40}}, 20, 30, {40, 0, 20, 30}},
      {"short side, the smaller short side", TK_MaxRects::SHORT_SIDE_FIT, {}, {{0, 0, 60, 60}, {64, 0, 22, 40}}, 20,
       30, {64, 0, 20, 30}},
      // leftovers (10, 20) and (20, 0): the same long side, the smaller short side decides
      {"long side, tie on the long side", TK_MaxRects::LONG_SIDE_FIT, {}, {{0, 0, 30, 50}, {40, 0, 40, 30}}, 20, 30,
       {40, 0, 20, 30}},
      {"long side, the smaller long side", TK_MaxRects::LONG_SIDE_FIT, {}, {{0, 0, 64, 31}, {64, 0, 25, 40}}, 20, 30,
       {64, 0, 20, 30}},
      // both areas 1200: the smaller short leftover (0 against 10) decides
      {"area, tie on the area", TK_MaxRects::AREA_FIT, {}, {{0, 0, 30, 40}, {40, 0, 40, 30}}, 20, 30, {40, 0, 20, 30}},
      {"area, the smaller area", TK_MaxRects::AREA_FIT, {}, {{0, 0, 64, 64}, {64, 0, 30, 40}}, 20, 30,
       {64, 0, 20, 30}},
      {"bottom-left, the lower bottom edge", TK_MaxRects::BOTTOM_LEFT_RULE, {}, {{0, 10, 30, 30}, {40, 0, 30, 40}}, 20,
       30, {40, 0, 20, 30}},
      {"bottom-left, tie broken by x", TK_MaxRects::BOTTOM_LEFT_RULE, {}, {{50, 0, 30, 30}, {10, 0, 30, 30}}, 20, 30,
       {10, 0, 20, 30}},
      // at (20, 0): top side 10 + the square's right edge 20 = 30; at (0, 20): left side 30 +
      // the square's bottom edge 10 = 40
      {"contact point, bin sides and shared edges", TK_MaxRects::CONTACT_POINT_RULE, {{0, 0, 20, 20}},
       {{20, 0, 44, 64}, {0, 20, 64, 44}}, 10, 30, {0, 20, 10, 30}},
  };
  for (const Case& c : cases) {
    TK_MaxRects p(128, 64);
    p.usedRectangles = c.used;
    p.freeRectangles = c.free;
    EXPECT_EQ(p.insert(c.w, c.h, c.method), c.want) << c.what;
  }
}

TEST(MaxRects, ContactScoreCountsBinSidesAndSharedEdges) {
  TK_MaxRects p(64, 64);
  // The first candidate in an empty bin sits in the corner: w + h.
  p.insert(16, 8, TK_MaxRects::CONTACT_POINT_RULE);
  // Beside it on the top edge: the top side (w = 16) plus the shared 8 px edge; below it: the
  // left side (h = 8) plus the shared 16 px edge. Equal scores keep the first candidate found.
  Rect next = p.insert(16, 8, TK_MaxRects::CONTACT_POINT_RULE);
  EXPECT_EQ(next, (Rect{0, 8, 16, 8}));
  // A candidate that only touches a corner of a used rectangle gains nothing from it: a 48 x 48
  // square goes to the bottom right, touching the bin's right and bottom sides.
  Rect big = p.insert(48, 48, TK_MaxRects::CONTACT_POINT_RULE);
  EXPECT_EQ(big.width, 48);
  EXPECT_TRUE(sound(p));
}

TEST(MaxRects, SidesMustBePowersOfTwo) {
  for (int side : {300, 3, 1000, 6}) {
    try {
      TK_MaxRects p(side, 256);
      ADD_FAILURE() << side;
    } catch (const runtime::Error& e) {
      EXPECT_STREQ(e.what(), "Must be 2,4,8,16,32,...512,1024,...");
    }
  }
  EXPECT_THROW(TK_MaxRects(256, 300), runtime::Error);
  for (int side : {0, 1, 2, 256, 4096}) EXPECT_NO_THROW(TK_MaxRects(side, side)) << side;
}

TEST(MaxRects, ManyInsertsKeepTheInvariants) {
  TK_MaxRects p(256, 256);
  int placed = 0;
  for (int i = 0; i < 200; ++i) {
    int w = 5 + (i * 37) % 40, h = 5 + (i * 53) % 30;
    Rect r = p.insert(w, h, i % 5);
    if (r.height > 0) ++placed;
    ASSERT_TRUE(sound(p)) << "after insert " << i;
  }
  EXPECT_EQ(static_cast<int>(p.usedRectangles.size()), placed);
  p.destroy();
  EXPECT_TRUE(p.freeRectangles.empty());
}
