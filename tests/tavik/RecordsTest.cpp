/*
 * Pins down the arithmetic of the small pooled records: fractions are cut toward zero, edges are
 * inclusive, cells are clamped, and some fields are reset by the pool while others survive it.
 * Each test takes its records from create() and gives them back with dispose(), and those about
 * reuse then expect the next create() to return the same address.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/data/TK_CellBounds.h"
#include "tavik/platform/data/TK_CellPoint.h"
#include "tavik/platform/data/TK_Point.h"
#include "tavik/platform/data/TK_Size.h"
#include "tavik/platform/pools/TK_PointPool.h"

using namespace tavik;

TEST(Bounds, SetFromRectangleCutsTowardZero) {
  TK_Bounds* b = TK_Bounds::create();
  // The offset is added before the cut: -5.5 + 10 = 4.5 gives 4, and -5.5 + 20.3 + 10 = 24.8 gives
  // 24. The centre is (4 + 24) / 2 = 14.
  b->setFromRectangle(runtime::Rectangle{-5.5, 0, 20.3, 10}, 10, 0);
  EXPECT_EQ(b->toString(), "TK_Bounds [left:4, right:24, top:0, bottom:10]");
  EXPECT_EQ(b->centerX, 14);
  EXPECT_EQ(b->centerY, 5);
  b->setValues(1, 5, 2, 8);
  EXPECT_EQ(b->toString(), "TK_Bounds [left:1, right:5, top:2, bottom:8]");
  EXPECT_EQ(b->centerX, 14);  // the centre stays
  EXPECT_EQ(b->width(), 4);
  runtime::Rectangle r = b->getAsRectangle();
  EXPECT_EQ(r, (runtime::Rectangle{1, 2, 4, 6}));
  // NaN is stored as 0.
  b->setValues(-2.9, 2.9, NAN, 0);
  EXPECT_EQ(b->toString(), "TK_Bounds [left:-2, right:2, top:0, bottom:0]");
  b->dispose();
}

TEST(Bounds, EdgesCountAsCrossingAndContained) {
  TK_Bounds* a = TK_Bounds::create();
  TK_Bounds* b = TK_Bounds::create();
  a->setValues(0, 10, 0, 10);
  // The two share only the line x = 10, which is enough to cross; starting at 11 leaves a gap.
  b->setValues(10, 20, 0, 10);
  EXPECT_TRUE(a->cross(*b));
  b->setValues(11, 20, 0, 10);
  EXPECT_FALSE(a->cross(*b));
  EXPECT_TRUE(a->containsXY(10, 10));
  EXPECT_FALSE(a->containsXY(10, 11));
  TK_Point* p = TK_Point::create(0, 10);
  EXPECT_TRUE(a->containsPoint(*p));
  b->setValues(0, 10, 2, 10);
  EXPECT_TRUE(a->containsBounds(*b));
  EXPECT_FALSE(b->containsBounds(*a));
  p->dispose();
  a->dispose();
  b->dispose();
}

TEST(Bounds, SecondDisposePoolsOnce) {
  TK_Bounds* b = TK_Bounds::create();
  b->setValues(1, 2, 3, 4);
  b->centerX = 7;
  std::size_t pool = TK_Bounds::poolLength();
  b->dispose();
  b->dispose();
  EXPECT_EQ(TK_Bounds::poolLength(), pool + 1);
  TK_Bounds* again = TK_Bounds::create();
  EXPECT_EQ(again, b);
  EXPECT_EQ(again->toString(), "TK_Bounds [left:0, right:0, top:0, bottom:0]");
  EXPECT_EQ(again->centerX, 7);  // the centre survives the pool
  again->dispose();
}

TEST(CellPoint, NegativeCellsClampAfterTruncation) {
  struct Case {
    double col, row;
    int wantCol, wantRow;
  };
  for (Case c : {Case{-3, 2, 0, 2}, Case{-0.5, 2.9, 0, 2}, Case{-1, -7.5, 0, 0}, Case{4.9, 0, 4, 0}}) {
    TK_CellPoint* p = TK_CellPoint::create(c.col, c.row);
    EXPECT_EQ(p->col, c.wantCol) << c.col;
    EXPECT_EQ(p->row, c.wantRow) << c.row;
    p->dispose();
  }
  TK_CellPoint* p = TK_CellPoint::create();
  // setCell() keeps negative cells, while setValues() clamps them as create() does, which is why
  // the clone reads 0.
  p->setCell(-3, 2);
  EXPECT_EQ(p->toString(), "TK_Cell [-3, 2]");
  p->setValues(-3, 2);
  TK_CellPoint* copy = p->clone();
  EXPECT_NE(copy, p);
  EXPECT_TRUE(copy->isEqual(*p));
  EXPECT_EQ(copy->toString(), "TK_Cell [0, 2]");
  copy->dispose();
  p->dispose();
}

TEST(CellBounds, RangesLimitsAndWidth) {
  TK_CellBounds* b = TK_CellBounds::create();
  EXPECT_EQ(b->maxCol, 2147483647);
  // Both ends belong to the range, so columns 2 to 4 are 3 wide. The rows are still 0 to 0, so row
  // 1 lies outside.
  b->setColsRange(2, 4);
  EXPECT_EQ(b->width(), 3);
  EXPECT_TRUE(b->cellInBounds(2, 0));
  EXPECT_TRUE(b->cellInBounds(4, 0));
  EXPECT_FALSE(b->cellInBounds(5, 0));
  EXPECT_FALSE(b->cellInBounds(2, 1));
  b->setColsRange(-2, 7);
  EXPECT_EQ(b->firstCol, 0);
  EXPECT_EQ(b->lastCol, 7);
  b->maxCol = 5;
  // The limit takes effect when a range is set, so the same range is set again and now ends at 5.
  b->setColsRange(-2, 7);
  EXPECT_EQ(b->lastCol, 5);
  b->setRowsRange(1, 3);
  EXPECT_EQ(b->toString(), "TK_CellBounds[0:1, 5:3]");
  b->dispose();
  TK_CellBounds* again = TK_CellBounds::create();  // reset on the way out
  EXPECT_EQ(again, b);
  EXPECT_EQ(again->lastCol, 0);
  EXPECT_EQ(again->maxCol, 2147483647);
  again->dispose();
}

TEST(Size, CloneAndText) {
  TK_Size s(700, 490.5);
  TK_Size c = s.clone();
  EXPECT_EQ(c.toString(), "width:700, height:490.5");
  EXPECT_STREQ(TK_Size::MEDIUM, "medium");
}

TEST(PointPool, ZeroedOnDisposeAndReused) {
  tavik::PooledPoint* p = TK_PointPool::create(3.7, -2.2);
  EXPECT_EQ(p->x, 3);
  EXPECT_EQ(p->y, -2);
  std::size_t pool = TK_PointPool::poolLength();
  TK_PointPool::dispose(p);
  TK_PointPool::dispose(p);
  EXPECT_EQ(TK_PointPool::poolLength(), pool + 1);
  // A pooled point is not freed, so it may still be read here.
  EXPECT_EQ(p->x, 0);
  EXPECT_EQ(TK_PointPool::create(1, 1), p);
  TK_PointPool::dispose(p);
}
