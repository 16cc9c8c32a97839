/*
 * Checks sprite views from creation through cropping to reuse from their pool. Pictures are put
 * into the asset store under a class name, and a view made for that class, directly or through a
 * container, shows them. The first test follows one view through dispose() and back out of
 * create(), looking for leftovers of its former picture. The second renders a stage and reads
 * single pixels to see where a cropped picture ends up. Plain views are handled as raw pointers
 * that stay usable after dispose(), because the pool keeps the object.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "BitmapFixtures.h"
#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/PixelProbe.h"
#include "runtime/Stage.h"
#include "tavik/platform/display/objects/TK_BmdSprite.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

using tavik::TK_SpriteView;
using tavik::TK_ViewContainer;

namespace {

// A glyph-like view made directly, as the menus' bitmap text does.
class Glyph : public TK_SpriteView {
 public:
  explicit Glyph(const runtime::ClassInfo& cls) {
    setSpriteClass(cls, false);
    constructor();
  }
};

}  // namespace

TEST(SpriteView, ReusedFromThePoolWithNothingOfItsFormerImage) {
  const auto& wide = fixtures::addPicture("test.pictures.Wide", 1, 40, 10);
  const auto& tall = fixtures::addPicture("test.pictures.Tall", 1, 10, 40);
  std::vector<std::string> traces;
  // The sink writes to a local vector, so the previous one has to be put back before the test
  // ends.
  auto prev = runtime::setTraceSink([&](std::string_view l) { traces.emplace_back(l); });

  auto* holder = TK_ViewContainer::create();
  TK_SpriteView* view = holder->createSpriteView(wide, true, 5, 6);
  EXPECT_EQ(view->parent(), holder);
  EXPECT_EQ(view->x(), 5);
  EXPECT_EQ(view->name(), "Wide");
  EXPECT_EQ(view->toString(), "TK_SpriteView [Wide]");
  EXPECT_TRUE(view->smoothing());
  EXPECT_EQ(view->bmdSprite->frames(), tavik::TK_BmdAssets::getTexturesByClass(wide));  // shared
  view->setCropLeft(10);
  view->setCropBottom(3);
  EXPECT_EQ(view->cropLeft(), 10);

  std::size_t free = TK_SpriteView::poolLength();
  view->dispose();
  EXPECT_EQ(holder->numChildren(), 0u);
  // Pooling the same view twice would let two later create() calls return one object, so the pool
  // may grow by one only.
  view->dispose();  // twice: the trace, and the view is pooled once
  EXPECT_EQ(TK_SpriteView::poolLength(), free + 1);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_EQ(traces[0], "try to dispose disposed object: TK_SpriteView [Wide]");

  // Picks another class on purpose: name, class, smoothing and both crops must all come from the
  // new call. The width of 10 is the full width of the tall picture, with no crop left on it.
  TK_SpriteView* again = TK_SpriteView::create(tall);
  EXPECT_EQ(again, view);
  EXPECT_FALSE(again->disposed);
  EXPECT_EQ(again->name(), "Tall");
  EXPECT_EQ(again->spriteClass(), &tall);
  EXPECT_FALSE(again->smoothing());
  EXPECT_EQ(again->cropLeft(), 0);
  EXPECT_EQ(again->cropBottom(), 0);
  EXPECT_EQ(again->width(), 10);

  // A derived view never comes out of the pool.
  tavik::ViewPtr<Glyph> owned(new Glyph(wide));
  Glyph* glyph = owned.get();
  glyph->dispose();
  TK_SpriteView* next = TK_SpriteView::create(wide);
  EXPECT_NE(next, static_cast<TK_SpriteView*>(glyph));

  // Unknown names and unrendered classes: an error, and nothing is lost from the pool.
  again->dispose();
  // Counted with the tall view back in the pool. Both failing calls must leave this number as it
  // was, and the same view must then be the next one handed out.
  free = TK_SpriteView::poolLength();
  try {
    TK_SpriteView::createByName("test.pictures.Missing");
    FAIL();
  } catch (const runtime::Error& e) {
    EXPECT_STREQ(e.what(), "Невозможно найти класс с именем test.pictures.Missing");
  }
  const auto& unrendered = runtime::ClassRegistry::instance().add({"test.pictures.Unrendered", "Unrendered", "", {}, true});
  EXPECT_THROW(TK_SpriteView::create(unrendered), runtime::Error);
  EXPECT_EQ(TK_SpriteView::poolLength(), free);
  EXPECT_EQ(TK_SpriteView::createByName("test.pictures.Tall"), again);

  // The casts give the braced list a single element type. The glyph is left out because its
  // ViewPtr frees it.
  for (auto* v : {static_cast<tavik::TK_View*>(again), static_cast<tavik::TK_View*>(next), static_cast<tavik::TK_View*>(holder)})
    v->dispose();
  runtime::setTraceSink(prev);
}

TEST(SpriteView, CropLeftShowsTheRightOfThePicture) {
  // 40 px wide: columns 0..9 red, 10..39 green, at the registration point.
  auto bmd = std::make_shared<runtime::BitmapData>(40, 10, true, 0xFF00FF00);
  bmd->fillRect({0, 0, 10, 10}, 0xFFFF0000);
  auto asset = std::make_shared<tavik::TK_Asset>("test.pictures.Striped", tavik::TK_SpriteType::BITMAP_SPRITE);
  asset->frames->push_back(std::make_shared<tavik::TK_BmdTexture>(bmd, runtime::Rectangle{0, 0, 40, 10}));
  // The asset must be stored before the view is created, under the same name as the class, since
  // creating a view for a class without pictures throws.
  tavik::TK_BmdAssets::addAsset(asset);
  const auto& cls = runtime::ClassRegistry::instance().add({"test.pictures.Striped", "Striped", "", {}, true});

  auto stage = std::make_shared<runtime::Stage>(100, 30);
  auto* root = TK_ViewContainer::create();
  stage->addChild(root->bmdView);
  TK_SpriteView* view = root->createSpriteView(cls, false, 20, 10);
  // The picture covers stage columns 20 to 59. Cutting 10 from the left leaves 30 to 59, which is
  // why the samples sit on either side of both edges and the width becomes 40 - 10 = 30.
  view->setCropLeft(10);
  EXPECT_EQ(view->cropLeft(), 10);
  cairo_surface_t* frame = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(frame, 25, 15), 0xFF000000));  // cut: the stage's black
  EXPECT_TRUE(samePixel(pixelAt(frame, 30, 15), 0xFF00FF00));  // the picture did not move
  EXPECT_TRUE(samePixel(pixelAt(frame, 59, 15), 0xFF00FF00));
  EXPECT_TRUE(samePixel(pixelAt(frame, 60, 15), 0xFF000000));
  EXPECT_EQ(view->width(), 30);

  view->setColorMatrixFilter();  // all zero: still a filter
  EXPECT_EQ(view->bmdView->filters().size(), 1u);
  view->setColorMatrixFilter(nullptr);
  EXPECT_TRUE(view->bmdView->filters().empty());
  // Disposes the sprite view as well; disposing the root alone would merely unlink it.
  root->removeAll(true);
  root->dispose();
}
