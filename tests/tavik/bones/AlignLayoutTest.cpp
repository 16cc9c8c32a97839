#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Stage.h"
#include "tavik/OwnedViews.h"
#include "tavik/platform/display/views/TK_AlignContainer.h"
#include "tavik/platform/layouts/TK_ViewLayoutH.h"
#include "tavik/platform/layouts/TK_ViewLayoutV.h"

using tavik::TK_AlignContainer;
using tavik::TK_View;
using tavik::TK_ViewContainer;
using tavik::TK_ViewLayoutH;
using tavik::TK_ViewLayoutV;

namespace {

// A view whose content is one filled rectangle in its own space.
class Box : public TK_ViewContainer {
 public:
  Box(double x, double y, double w, double h) : x_(x), y_(y), w_(w), h_(h) {}

 protected:
  void constructor() override {
    TK_ViewContainer::constructor();
    bmdContainer->graphics().beginFill(0xff0000);
    bmdContainer->graphics().drawRect(x_, y_, w_, h_);
    bmdContainer->graphics().endFill();
  }

 private:
  double x_, y_, w_, h_;
};

struct Pos {
  double x, y;
  bool operator==(const Pos&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Pos& p) { return o << "(" << p.x << ", " << p.y << ")"; }
Pos pos(const TK_View* v) { return {v->x(), v->y()}; }
Pos inner(TK_AlignContainer* c) { return pos(c->getViewAt(0)->parent()); }

}  // namespace

TEST(AlignContainer, PutsTheContentsEdgeOrCentreOnItsOrigin) {
  fixtures::OwnedViews views;
  struct Case {
    const char* h;
    const char* v;
    Pos want;
  };
  // Content bounds (10, 20, 55.5, 50): positions stay real, never cut.
  const std::vector<Case> cases = {
      {"center", "center", {-37.75, -45}}, {"left", "top", {-10, -20}},   {"right", "bottom", {-65.5, -70}},
      {"none", "zero", {0, 0}},             {"zero", "none", {0, 0}},     {"middle", "Top", {0, 0}},
  };
  for (const Case& c : cases) {
    TK_AlignContainer* a = views.keep(TK_AlignContainer::create(c.h, c.v));
    a->addView(views.make<Box>(10, 20, 55.5, 50));
    EXPECT_EQ(inner(a), c.want) << c.h << "/" << c.v;
    a->dispose();
  }

  TK_AlignContainer* a = views.keep(TK_AlignContainer::create("center", "center"));
  a->addView(views.make<Box>(0, 0, 100, 50));
  EXPECT_EQ(inner(a), (Pos{-50, -25}));
  a->setAlignH("left");
  EXPECT_EQ(inner(a), (Pos{0, -25}));
  a->setAlign("right", "bottom");
  EXPECT_EQ(inner(a), (Pos{-100, -50}));
  a->dispose();
}

TEST(AlignContainer, ForwardsChildOperationsToItsInnerContainerAndRealigns) {
  fixtures::OwnedViews views;
  TK_AlignContainer* a = views.keep(TK_AlignContainer::create("left", "top"));
  Box* first = views.make<Box>(0, 0, 10, 10);
  Box* second = views.make<Box>(0, 0, 10, 10);
  a->addView(first);
  a->addViewAt(second, 0);
  ASSERT_EQ(a->numChildren(), 2u);
  EXPECT_EQ(a->getViewAt(0), second);
  EXPECT_TRUE(a->contains(first));
  TK_ViewContainer* in = first->parent();
  EXPECT_NE(in, static_cast<TK_ViewContainer*>(a));
  EXPECT_EQ(in->parent(), a);
  EXPECT_EQ(a->TK_ViewContainer::numChildren(), 1u);  // the inner container is its only direct child

  // A child that moves by itself is re-aligned only by the next forwarded change.
  second->setPosition(-30, -40);
  EXPECT_EQ(inner(a), (Pos{0, 0}));
  a->setChildIndex(second, 1);
  EXPECT_EQ(inner(a), (Pos{30, 40}));
  EXPECT_EQ(a->getChildIndex(second), 1);
  a->removeView(second);
  EXPECT_EQ(inner(a), (Pos{0, 0}));
  a->addView(second);
  EXPECT_EQ(a->removeViewAt(1), second);
  EXPECT_EQ(second->parent(), nullptr);

  // removeAll does not re-align: the emptied container keeps its inner container where it was.
  first->setPosition(-5, -5);
  a->setChildIndex(first, 0);
  EXPECT_EQ(inner(a), (Pos{5, 5}));
  a->removeAll();
  EXPECT_EQ(a->numChildren(), 0u);
  EXPECT_EQ(pos(in), (Pos{5, 5}));

  a->setLocked(true);
  EXPECT_TRUE(in->locked());
  a->setLocked(false);

  // Disposing gives the inner container back to the container pool.
  a->dispose();
  EXPECT_TRUE(in->disposed);
  EXPECT_EQ(TK_ViewContainer::create(), in);
  in->dispose();
  first->dispose();
  second->dispose();
}

TEST(ViewLayout, StacksItemsByTheirBoundsAndCentresThemAcrossTheRow) {
  fixtures::OwnedViews views;
  auto* row = views.make<TK_ViewLayoutH>(6, "center");
  Box* icon = views.make<Box>(-20, -20, 40, 40);
  Box* number = views.make<Box>(0, 0, 55.5, 30);
  row->addView(icon);
  row->addView(number);
  EXPECT_EQ(pos(icon), (Pos{20, 20}));
  EXPECT_EQ(pos(number), (Pos{46, 5}));
  EXPECT_DOUBLE_EQ(row->width(), 101.5);
  EXPECT_DOUBLE_EQ(row->height(), 40);
  // The row as a whole is then placed by the layout's own alignment.
  row->setAlign("center", "center");
  EXPECT_EQ(inner(row), (Pos{-50.75, -20}));
  row->dispose();
}

TEST(ViewLayout, ItemAlignmentsAndSwitches) {
  fixtures::OwnedViews views;
  struct Case {
    const char* align;
    std::vector<double> ys;  // across the row, for items 10 and 20 high with bounds from y -5
  };
  const std::vector<Case> cases = {
      {"top", {5, 5}}, {"bottom", {15, 5}}, {"center", {10, 5}}, {"zero", {0, 0}}, {"none", {3, 3}}, {"odd", {5, 5}},
  };
  for (const Case& c : cases) {
    auto* row = views.make<TK_ViewLayoutH>(0, c.align);
    Box* a = views.make<Box>(0, -5, 10, 10);
    Box* b = views.make<Box>(0, -5, 10, 20);
    a->setY(3.7);
    b->setY(3.7);
    row->addView(a);
    row->addView(b);
    EXPECT_EQ((std::vector<double>{a->y(), b->y()}), c.ys) << c.align;
    row->dispose();
  }

  // Fractional widths: the running position and the items' places are whole numbers.
  auto* row = views.make<TK_ViewLayoutH>(2, "none");
  Box* a = views.make<Box>(0.5, 0, 10.6, 10);
  Box* b = views.make<Box>(0, 0, 10.6, 10);
  row->addView(a);
  row->addView(b);
  EXPECT_EQ(pos(a), (Pos{0, 0}));  // -0.5 cut towards zero
  EXPECT_EQ(pos(b), (Pos{12, 0}));
  // Without alignment nothing is cut, though the running position still is.
  row->enableAlign = false;
  row->setSpacing(2);
  EXPECT_EQ(pos(a), (Pos{-0.5, 0}));
  EXPECT_EQ(pos(b), (Pos{12, 0}));
  // Without bounds alignment the origins lie on the running position.
  row->enableAlign = true;
  row->useBoundsAlign = false;
  row->setSpacing(-3);
  EXPECT_EQ(pos(a), (Pos{0, 0}));
  EXPECT_EQ(pos(b), (Pos{7, 0}));  // a negative spacing overlaps neighbours
  row->dispose();
}

TEST(ViewLayout, HiddenItemsReverseAndPaddings) {
  fixtures::OwnedViews views;
  auto* column = views.make<TK_ViewLayoutV>(5, "right");
  Box* a = views.make<Box>(0, 0, 30, 10);
  Box* hidden = views.make<Box>(0, 0, 50, 10);
  Box* c = views.make<Box>(0, 0, 10, 10);
  hidden->setVisible(false);
  hidden->setPosition(99, 99);
  column->addView(a);
  column->addView(hidden);
  column->addView(c);
  // A hidden item neither moves nor takes room, but counts in the size.
  EXPECT_EQ(pos(hidden), (Pos{99, 99}));
  EXPECT_EQ(pos(a), (Pos{0, 0}));
  EXPECT_EQ(pos(c), (Pos{20, 15}));
  EXPECT_DOUBLE_EQ(column->height(), 40);
  EXPECT_DOUBLE_EQ(column->width(), 50);

  column->setAlignInvisibleChilds(true);
  EXPECT_EQ(pos(hidden), (Pos{0, 15}));
  EXPECT_EQ(pos(c), (Pos{40, 30}));

  column->setReverse(true);
  EXPECT_EQ(column->getObjects(), (std::vector<TK_View*>{c, a}));
  EXPECT_EQ(pos(c), (Pos{40, 30}));  // reverse moves nothing

  column->setPaddingH(7);
  column->setPaddingV(3);
  EXPECT_DOUBLE_EQ(column->width(), 57);
  EXPECT_DOUBLE_EQ(column->height(), 43);
  EXPECT_EQ(pos(c), (Pos{40, 30}));
  column->dispose();

  auto* row = views.make<TK_ViewLayoutH>(4);
  row->addView(views.make<Box>(0, 0, 10, 8));
  row->addView(views.make<Box>(0, 0, 10, 12));
  row->setPaddingH(3);
  row->setPaddingV(9);
  EXPECT_DOUBLE_EQ(row->width(), 27);
  EXPECT_DOUBLE_EQ(row->height(), 12);  // no vertical padding in a row's height
  row->dispose();
}

TEST(ViewLayout, LaysOutAgainWhenAddedToTheStageOnRequest) {
  fixtures::OwnedViews views;
  auto stage = std::make_shared<runtime::Stage>();
  auto* row = views.make<TK_ViewLayoutH>(0);
  Box* a = views.make<Box>(0, 0, 10, 10);
  Box* b = views.make<Box>(0, 0, 10, 10);
  row->addView(a);
  row->addView(b);
  b->setX(50);
  stage->addChild(row->bmdView);
  EXPECT_EQ(b->x(), 50);
  stage->removeChild(row->bmdView.get());
  row->updateWhenAdded = true;
  stage->addChild(row->bmdView);
  EXPECT_EQ(b->x(), 10);
  row->dispose();
}
