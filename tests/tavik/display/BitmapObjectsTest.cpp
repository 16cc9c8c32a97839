/*
 * Checks the bitmap shape, the sprite built on it and the asset store that supplies the sprite's
 * frames. A frame is a bitmap plus a rectangle placing it around the registration point, so
 * shape-space x maps to bitmap column x minus the rectangle's left edge. Shapes are drawn into a
 * scratch bitmap and read back pixel by pixel, while sprites are hit-tested and rendered on a
 * stage. Shapes and points come from shared pools, so pool sizes are compared with an earlier
 * reading, not with fixed numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BitmapFixtures.h"
#include "runtime/PixelProbe.h"
#include "runtime/Errors.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "tavik/platform/data/TK_Point.h"
#include "tavik/platform/display/objects/TK_BmdShape.h"
#include "tavik/platform/display/objects/TK_BmdSprite.h"

using runtime::BitmapData;
using runtime::Rectangle;
using tavik::TK_BmdShape;
using tavik::TK_BmdSprite;
using tavik::TK_BmdTexture;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kClear = 0;

// 30 x 40 px at (-10, -20): columns 0..4 red, the rest green.
std::shared_ptr<TK_BmdTexture> stripedFrame() {
  auto bmd = std::make_shared<BitmapData>(30, 40, true, kGreen);
  // Column c lands at x = c - 10, so red covers x = -10 to -6 and x = -5 is the first green
  // column.
  bmd->fillRect({0, 0, 5, 40}, kRed);
  return std::make_shared<TK_BmdTexture>(bmd, Rectangle{-10, -20, 30, 40});
}

// The shape drawn with its origin at (50, 50) of a 100 x 100 bitmap; reads shape-space pixels.
struct Probe {
  // The drawing is made once here; after a change to the shape a new probe is needed to see it.
  explicit Probe(const std::shared_ptr<TK_BmdShape>& shape) : holder(std::make_shared<runtime::Sprite>()) {
    holder->addChild(shape);
    auto m = runtime::Matrix::translation(50, 50);
    out.draw(*holder, &m);
  }
  ~Probe() { holder->removeChildren(); }
  std::uint32_t at(int x, int y) const { return out.getPixel32(50 + x, 50 + y); }
  std::shared_ptr<runtime::Sprite> holder;
  BitmapData out{100, 100, true, 0};
};

// Measured in the shape's own space, so its position and scale do not enter into it.
Rectangle area(const std::shared_ptr<TK_BmdShape>& s) { return s->getRect(s.get()); }

}  // namespace

TEST(BmdShape, PaintsTheFrameAtItsRectangle) {
  auto shape = TK_BmdShape::create(stripedFrame());
  EXPECT_EQ(area(shape), (Rectangle{-10, -20, 30, 40}));
  {
    Probe p(shape);
    EXPECT_TRUE(samePixel(p.at(-10, 0), kRed));
    EXPECT_TRUE(samePixel(p.at(-4, 0), kGreen));
    EXPECT_TRUE(samePixel(p.at(-11, 0), kClear));
  }

  // Crop edges shrink the area; the picture stays where it is.
  shape->setCropLeft(5);
  EXPECT_TRUE(shape->cropMode());
  EXPECT_EQ(area(shape), (Rectangle{-5, -20, 25, 40}));
  {
    Probe p(shape);
    EXPECT_TRUE(samePixel(p.at(-6, 0), kClear));
    EXPECT_TRUE(samePixel(p.at(-5, 0), kGreen));
  }
  shape->setCropLeft(0);
  EXPECT_FALSE(shape->cropMode());

  // Moving the fill alone: the bitmap starts at the origin, the area stays, the edge continues.
  shape->translateMatrix(0, 0);
  EXPECT_EQ(area(shape), (Rectangle{-10, -20, 30, 40}));
  {
    Probe p(shape);
    EXPECT_TRUE(samePixel(p.at(0, 0), kRed));
    // x = -8 lies left of column 0, which is now at x = 0, and repeats that column's red.
    EXPECT_TRUE(samePixel(p.at(-8, 0), kRed));
    EXPECT_TRUE(samePixel(p.at(6, 0), kGreen));
  }

  // A fixed width is cut to whole pixels; 0 gives the frame's width back.
  shape->setWidth(10.7);
  EXPECT_EQ(area(shape).width, 10);
  shape->setWidth(0);
  EXPECT_EQ(area(shape).width, 30);
  EXPECT_EQ(shape->width(), 30);

  // A polygon replaces the rectangle and wins over crop edges.
  shape->setCropTop(3);
  shape->setCustomShape({tavik::TK_Point::create(-10, -20), tavik::TK_Point::create(0, -20),
                         tavik::TK_Point::create(-10, 0)});
  // This is the triangle's bounding box; the crop edge would have moved the top to -17.
  EXPECT_EQ(area(shape), (Rectangle{-10, -20, 10, 20}));

  EXPECT_EQ(shape->getPixelColor(-10, -20), kRed);
  // 19.9 + 10 = 29.9 and 19.9 + 20 = 39.9 fall in the last pixel, (29, 39). The triangle does not
  // limit the reading.
  EXPECT_EQ(shape->getPixelColor(19.9, 19.9), kGreen);
  EXPECT_EQ(shape->getPixelColor(20, 0), 0u);  // outside the bitmap
  shape->dispose();
}

TEST(BmdShape, PoolHandsOutResetShapes) {
  auto shape = TK_BmdShape::create(stripedFrame(), true);
  shape->setCropLeft(3);
  shape->setCropBottom(2);
  shape->setWidth(5);
  shape->setX(7);
  shape->setScaleX(2);
  shape->setCustomShape({tavik::TK_Point::create(1, 1), tavik::TK_Point::create(2, 2)});
  // Read after the two points above were taken, so their return by dispose() shows as + 2.
  std::size_t points = tavik::TK_Point::poolLength();
  std::size_t free = TK_BmdShape::poolLength();

  shape->dispose();
  EXPECT_EQ(TK_BmdShape::poolLength(), free + 1);
  EXPECT_EQ(tavik::TK_Point::poolLength(), points + 2);
  EXPECT_EQ(shape->frame(), nullptr);
  // A second entry in the pool would let two later callers receive the same shape.
  shape->dispose();  // once per use
  EXPECT_EQ(TK_BmdShape::poolLength(), free + 1);

  auto other = std::make_shared<TK_BmdTexture>(std::make_shared<BitmapData>(8, 6), Rectangle{-4, -3, 8, 6});
  auto again = TK_BmdShape::create(other);
  EXPECT_EQ(again, shape);
  EXPECT_EQ(TK_BmdShape::poolLength(), free);
  EXPECT_EQ(again->frame(), other);
  EXPECT_FALSE(again->smoothing());
  EXPECT_EQ(again->cropLeft(), 0);
  EXPECT_EQ(again->cropBottom(), 0);
  EXPECT_FALSE(again->cropMode());
  EXPECT_EQ(again->x(), 0);
  EXPECT_EQ(again->scaleX(), 1);
  EXPECT_EQ(area(again), (Rectangle{-4, -3, 8, 6}));
  again->dispose();
}

TEST(BmdSprite, ShowsTheStoredFramesAndMirrorsItsHitTest) {
  // Left half opaque, right half transparent, centred on the registration point.
  auto bmd = std::make_shared<BitmapData>(20, 20, true, 0);
  bmd->fillRect({0, 0, 10, 20}, kRed);
  auto asset = std::make_shared<tavik::TK_Asset>("test.HalfPicture", tavik::TK_SpriteType::BITMAP_SPRITE);
  asset->frames->push_back(std::make_shared<TK_BmdTexture>(bmd, Rectangle{-10, -10, 20, 20}));
  tavik::TK_BmdAssets::addAsset(asset);

  auto stage = std::make_shared<runtime::Stage>(100, 100);
  auto sprite = std::make_shared<TK_BmdSprite>();
  sprite->initContentByName("test.HalfPicture");
  EXPECT_EQ(sprite->frames(), asset->frames);  // the store's own list
  EXPECT_EQ(sprite->bitmapData(), bmd);
  EXPECT_EQ(sprite->toString(), "test.HalfPicture : bitmapSprite");
  sprite->setPosition(50, 50);
  stage->addChild(sprite);

  // Stage x = 45 is local x = -5, bitmap column 5, which is red; x = 55 is column 15, which is
  // transparent. Once the sprite is flipped, the two swap sides.
  stage->pointerMove(45, 50);
  EXPECT_TRUE(sprite->pixelPerfectClick());
  stage->pointerMove(55, 50);
  EXPECT_FALSE(sprite->pixelPerfectClick());
  sprite->setFlipH(true);  // the mirrored pixel is read
  EXPECT_TRUE(sprite->pixelPerfectClick());
  EXPECT_TRUE(samePixel(pixelAt(stage->render(), 55, 50), kRed));
  stage->pointerMove(45, 50);
  EXPECT_FALSE(sprite->pixelPerfectClick());

  auto copy = sprite->clone();
  EXPECT_EQ(copy->name(), "test.HalfPicture");
  EXPECT_FALSE(copy->flipH());

  std::size_t free = TK_BmdShape::poolLength();
  // Held here because the canvas is inspected after the sprite has let go of it.
  auto canvas = sprite->canvas();
  sprite->dispose();
  EXPECT_EQ(canvas->parent(), nullptr);
  EXPECT_EQ(TK_BmdShape::poolLength(), free + 1);
  EXPECT_EQ(sprite->parent(), stage.get());  // its view removes it
}

TEST(BmdAssets, MissingAndDestroyedAssetsReportTheirNames) {
  // A call that does not throw gives an empty string, which fails the comparison; exceptions other
  // than runtime::Error pass through.
  auto messageOf = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const runtime::Error& e) {
      return e.what();
    }
    return "";
  };
  // The messages are compared word for word: this one says that no object of that name can be
  // found, the next one says the same of a class.
  EXPECT_EQ(messageOf([] { std::make_shared<TK_BmdSprite>()->initContentByName("test.NoSuchPicture"); }),
            "Невозможно найти объект с именем test.NoSuchPicture");
  EXPECT_EQ(messageOf([] { tavik::TK_BmdAssets::getDefinition("test.NoSuchClass"); }),
            "Невозможно найти класс с именем test.NoSuchClass");

  const auto& cls = fixtures::addPicture("test.DestroyedPicture", 2);
  EXPECT_EQ(tavik::TK_BmdAssets::getTexturesByClass(cls)->size(), 2u);
  EXPECT_EQ(fixtures::frameNumber(tavik::TK_BmdAssets::getTextureByName(cls.qualifiedName)), 1);
  // The same picture that yields its first frame by name gives null by class.
  EXPECT_EQ(tavik::TK_BmdAssets::getTextureByClass(cls), nullptr);
  tavik::TK_BmdAssets::getAssetByClass(cls)->destroy();
  // After destroy() the error is about loading the textures, not about a missing object, so the
  // two failures can be told apart by their text.
  EXPECT_EQ(messageOf([&] { tavik::TK_BmdAssets::getTexturesByName(cls.qualifiedName); }),
            "Ошибка при загрузке текстур для \"test.DestroyedPicture\"");
  EXPECT_EQ(messageOf([&] { std::make_shared<TK_BmdSprite>(&cls); }),
            "Ошибка при загрузке текстур для \"test.DestroyedPicture\"");
}
