/*
 * Checks the view tree and the objects it drives. A container keeps its own list of child views
 * and a matching display list in bmdContainer, and adding, moving or removing a view has to change
 * both alike. Disposed plain containers go to a pool from which create() takes the latest, so the
 * tests look at object identity as well as state. The remaining tests cover transforms, the
 * subclass check of TK_DynamicBackground and calls on a view that has already been disposed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/Sprite.h"
#include "tavik/platform/display/TK_DynamicBackground.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

using tavik::TK_View;
using tavik::TK_ViewContainer;

namespace {
class Panel : public TK_ViewContainer {
 public:
  Panel() = default;
};

std::vector<TK_View*> views(TK_ViewContainer* c) { return c->children(); }
// Lists the display objects in drawing order, to be compared with the bmdView of each child view.
// A difference would mean that the picture on screen no longer follows the view list.
std::vector<runtime::DisplayObject*> backEnd(TK_ViewContainer* c) {
  std::vector<runtime::DisplayObject*> out;
  for (auto& child : c->bmdContainer->children()) out.push_back(child.get());
  return out;
}
}  // namespace

TEST(ViewContainer, AddMovesAndKeepsBothListsInStep) {
  auto* a = TK_ViewContainer::create();
  auto* b = TK_ViewContainer::create();
  auto* v1 = TK_ViewContainer::create();
  auto* v2 = TK_ViewContainer::create();
  a->addView(v1);
  a->addView(v2);
  // Adding a view that is already a child must not list it twice; it takes the last place, so [v1,
  // v2] becomes [v2, v1].
  a->addView(v1);  // already here: moves to the top
  EXPECT_EQ(views(a), (std::vector<TK_View*>{v2, v1}));
  EXPECT_EQ(backEnd(a), (std::vector<runtime::DisplayObject*>{v2->bmdView.get(), v1->bmdView.get()}));

  b->addView(v2);  // from another container
  EXPECT_EQ(views(a), (std::vector<TK_View*>{v1}));
  EXPECT_EQ(v2->parent(), b);
  EXPECT_EQ(a->bmdContainer->numChildren(), 1);

  b->addViewAt(v1, 0);
  EXPECT_EQ(views(b), (std::vector<TK_View*>{v1, v2}));
  b->setChildIndex(v1, 0);  // same index: nothing changes
  EXPECT_EQ(views(b), (std::vector<TK_View*>{v1, v2}));
  b->setChildIndex(v1, 1);
  EXPECT_EQ(views(b), (std::vector<TK_View*>{v2, v1}));
  EXPECT_EQ(backEnd(b), (std::vector<runtime::DisplayObject*>{v2->bmdView.get(), v1->bmdView.get()}));
  EXPECT_EQ(v1->childIndex(), 1u);

  // A bad index is refused before the view leaves its parent.
  EXPECT_THROW(a->addViewAt(v1, 5), runtime::RangeError);
  EXPECT_EQ(v1->parent(), b);
  try {
    // With two children, 2 is the first index out of range.
    b->getViewAt(2);
    FAIL();
  } catch (const runtime::RangeError& e) {
    EXPECT_STREQ(e.what(), "Invalid child index");
  }
  EXPECT_THROW(b->removeViewAt(9), runtime::RangeError);
  EXPECT_THROW(a->removeView(v2), runtime::ArgumentError);
  EXPECT_EQ(b->numChildren(), 2u);
  // Disposing a and b unlinks their children without disposing them, so v1 and v2 need calls of
  // their own.
  for (auto* v : {a, b, v1, v2}) v->dispose();
}

TEST(ViewContainer, DisposeAndPoolReuse) {
  std::vector<std::string> traces;
  auto prev = runtime::setTraceSink([&](std::string_view l) { traces.emplace_back(l); });

  auto* parent = TK_ViewContainer::create();
  auto* c1 = TK_ViewContainer::create();
  auto* c2 = TK_ViewContainer::create();
  parent->addView(c1);
  parent->addView(c2);
  // With true the children are disposed as well as removed. The empty trace list shows that
  // neither was disposed twice.
  parent->removeAll(true);
  EXPECT_EQ(parent->numChildren(), 0u);
  EXPECT_TRUE(c1->disposed);
  EXPECT_TRUE(c2->disposed);
  EXPECT_TRUE(traces.empty());

  // Children of a disposed container are unlinked; disposing them later is safe.
  auto* holder = TK_ViewContainer::create();
  auto* child = TK_ViewContainer::create();
  holder->addView(child);
  holder->dispose();
  EXPECT_EQ(child->parent(), nullptr);
  child->dispose();

  holder->dispose();  // twice: only the trace
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces[0], "try to dispose disposed object: [object TK_ViewContainer]");

  // create() hands out the last disposed plain container, fresh.
  auto oldBackEnd = std::weak_ptr<runtime::DisplayObject>();
  TK_ViewContainer* again = TK_ViewContainer::create();
  // The child was disposed after the holder's first dispose(), so it is the latest in the pool.
  // Had the repeated dispose() pooled the holder again, the holder would come out here instead.
  EXPECT_EQ(again, child);
  EXPECT_FALSE(again->disposed);
  EXPECT_EQ(again->numChildren(), 0u);
  EXPECT_TRUE(again->hasView());

  // A derived container never comes out of create().
  auto owned = TK_View::construct<Panel>();
  Panel* panel = owned.get();
  panel->dispose();
  TK_ViewContainer* next = TK_ViewContainer::create();
  EXPECT_NE(static_cast<TK_View*>(next), static_cast<TK_View*>(panel));
  for (auto* v : {again, next, parent}) v->dispose();
  runtime::setTraceSink(prev);
}

TEST(View, TransformProperties) {
  auto* v = TK_ViewContainer::create();
  v->setScale(2.0);
  EXPECT_EQ(v->scaleX(), 2.0);
  EXPECT_EQ(v->scaleY(), 2.0);
  v->setScaleY(3);
  // With different factors on the two axes, scale() reports the x factor: 2, not 3.
  EXPECT_EQ(v->scale(), 2.0);
  v->setScale(1.0);
  v->setSkewX(10);
  // The skew setter adds to the present skew instead of replacing it, so two calls with 10 give
  // 20. Code that repeats the call with an unchanged value keeps turning the view.
  v->setSkewX(10);
  EXPECT_NEAR(v->skewX(), 20, 1e-9);
  v->setRotationInRadians(M_PI / 2);
  EXPECT_NEAR(v->rotation(), 90, 1e-9);
  EXPECT_TRUE(v->setPosition(5.5, -3));
  EXPECT_EQ(v->x(), 5.5);

  v->setTweenProperty("alpha", 0.25);
  EXPECT_EQ(v->alpha(), 0.25);
  EXPECT_TRUE(v->isBooleanTweenProperty("visible"));
  EXPECT_FALSE(v->hasTweenProperty("nonsense"));

  v->setColorMatrixFilter();  // all zero: still a filter
  EXPECT_EQ(v->bmdView->filters().size(), 1u);
  v->setColorMatrixFilter(nullptr);
  EXPECT_TRUE(v->bmdView->filters().empty());

  v->setLocked(true);
  // Locking turns off mouse input for the container itself and for what is inside it.
  EXPECT_FALSE(v->bmdContainer->mouseEnabled());
  EXPECT_FALSE(v->bmdContainer->mouseChildren());
  v->dispose();
}

TEST(DynamicBackground, IsExtendsOnlyForDirectSubclasses) {
  auto& r = runtime::ClassRegistry::instance();
  const auto& base = r.add({"tavik.platform.display.TK_DynamicBackground", "", "tavik.platform.display.views.TK_ViewContainer", {}, false});
  const auto& direct = r.add({"script.GameBackground", "", base.qualifiedName, {}, false});
  const auto& grand = r.add({"script.GameBackground_2", "", direct.qualifiedName, {}, false});
  // Only the immediate superclass counts. The base fails because its own superclass is
  // TK_ViewContainer, and the grandchild fails because its superclass is script.GameBackground.
  EXPECT_TRUE(tavik::TK_DynamicBackground::isExtends(direct));
  EXPECT_FALSE(tavik::TK_DynamicBackground::isExtends(base));
  EXPECT_FALSE(tavik::TK_DynamicBackground::isExtends(grand));
}

TEST(View, EveryForwarderIsSafeOnceDisposed) {
  auto* v = TK_ViewContainer::create();
  auto* other = TK_ViewContainer::create();
  // Values other than 0 before dispose() make the later reads telling: x must be 0, not the old 5
  // or the 1 written afterwards.
  v->setPosition(5, 6);
  v->dispose();
  ASSERT_FALSE(v->hasView());
  // Writes are ignored...
  v->setX(1);
  v->setY(1);
  v->setPosition(1, 2);
  v->setScale(2);
  v->setScale(2, 3);
  v->setScaleX(2);
  v->setScaleY(2);
  v->setAlpha(0.5);
  v->setVisible(false);
  v->setWidth(10);
  v->setHeight(10);
  v->setRotation(30);
  v->setRotationInRadians(1);
  v->setSkewX(10);
  v->setSkewY(10);
  // The container's own setChildIndex(view, index) hides the one-argument version of the base
  // class, so the cast is needed to reach it.
  static_cast<tavik::TK_View*>(v)->setChildIndex(0);
  v->setColorMatrixFilter(1, 2, 3, 4);
  v->setTweenProperty("x", 3);
  v->addEventCallback("addedToStage", {});
  // ...and reads give 0, false, the origin or an empty rectangle.
  for (double read : {v->x(), v->y(), v->scale(), v->scaleX(), v->scaleY(), v->alpha(), v->width(), v->height(),
                      v->rotation(), v->rotationInRadians(), v->skewX(), v->skewY()})
    EXPECT_EQ(read, 0);
  EXPECT_FALSE(v->visible());
  EXPECT_EQ(v->childIndex(), 0u);
  EXPECT_EQ(v->globalPosition(), (runtime::Point{0, 0}));
  // A view without any transform would return (3, 4) here, so the origin shows that the point is
  // dropped and not passed through.
  EXPECT_EQ(v->localToGlobalXY(3, 4), (runtime::Point{0, 0}));
  EXPECT_EQ(v->getBounds(other), runtime::Rectangle{});
  EXPECT_EQ(v->bmdStage(), nullptr);
  // A disposed container takes no children.
  EXPECT_THROW(v->addView(other), runtime::Error);
  EXPECT_THROW(v->addViewAt(other, 0), runtime::Error);
  EXPECT_EQ(other->parent(), nullptr);
  EXPECT_THROW(v->getChildIndex(other), runtime::ArgumentError);
  other->dispose();
}
