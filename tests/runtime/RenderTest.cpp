/*
 * Draws small display lists with cairo and checks the pixels in two ways. Simple scenes are
 * compared with hand-worked colours through samePixel, which allows a small rounding difference.
 * The renderer's shortcuts are held to a stricter rule: a scene is drawn with
 * Renderer::setFastPaths off and on, or by PixelOps and by plain cairo calls, and the two results
 * must be equal bit for bit. Pictures come from seeded generators, so both sides see the same
 * data. The switches are static and outlast a test, so they are set back to true after the passes.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "PixelProbe.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/ColorTransform.h"
#include "runtime/Errors.h"
#include "runtime/Renderer.h"
#include "runtime/SampledDraws.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

using namespace runtime;

namespace {

std::shared_ptr<Shape> box(std::uint32_t rgb, double x, double y, double w, double h, double alpha = 1) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(rgb, alpha);
  s->graphics().drawRect(x, y, w, h);
  return s;
}

// A 2 x 1 bitmap: red on the left, blue on the right.
std::shared_ptr<BitmapData> redBlue() {
  auto b = std::make_shared<BitmapData>(2, 1, true, 0xFFFF0000);
  b->fillRect({1, 0, 1, 1}, 0xFF0000FF);
  return b;
}

}  // namespace

TEST(Render, FillsAlphaVisibilityAndDegenerateTransforms) {
  auto stage = std::make_shared<Stage>(40, 20);
  auto holder = std::make_shared<Sprite>();
  holder->addChild(box(0xFF0000, 0, 0, 10, 10));
  auto half = box(0x00FF00, 10, 0, 10, 10);
  half->setAlpha(0.5);
  holder->addChild(half);
  auto hidden = box(0xFFFFFF, 20, 0, 10, 10);
  hidden->setVisible(false);
  holder->addChild(hidden);
  auto flat = box(0xFFFFFF, 30, 0, 10, 10);
  flat->setScaleX(0);  // singular: nothing drawn, and later drawing still works
  holder->addChild(flat);
  auto broken = box(0xFFFFFF, 0, 10, 10, 10);
  // A NaN position leaves no usable transform. The object must draw nothing, which pixel (5, 15)
  // shows by staying black, and must not spoil the frames drawn after it.
  broken->setX(NAN);
  holder->addChild(broken);
  stage->addChild(holder);

  // The stage begins as opaque black, so green at alpha 0.5 comes out as 255 * 0.5 = 128, 0x80, in
  // the green channel.
  cairo_surface_t* f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 5, 5), 0xFFFF0000));
  EXPECT_TRUE(samePixel(pixelAt(f, 15, 5), 0xFF008000));
  EXPECT_TRUE(samePixel(pixelAt(f, 25, 5), 0xFF000000));
  EXPECT_TRUE(samePixel(pixelAt(f, 35, 5), 0xFF000000));
  EXPECT_TRUE(samePixel(pixelAt(f, 5, 15), 0xFF000000));

  holder->setAlpha(0.5);  // a container's alpha reaches its children
  stage->setColor(0x0000FF);
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 5, 5), 0xFF800080));
  holder->setAlpha(0);
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 5, 5), 0xFF0000FF));
}

TEST(Render, ColorTransformsOnChosenPixels) {
  auto stage = std::make_shared<Stage>(30, 10);
  auto outer = std::make_shared<Sprite>();
  auto white = box(0xFFFFFF, 0, 0, 10, 10);
  // Each channel is multiplied and then offset, in units of 0..255. White becomes red 255 * 0.5 =
  // 128 (0x80), green 255 * 0 + 100 = 100 (0x64) and blue 255 - 55 = 200 (0xC8), hence 0x8064C8.
  ColorTransform tint;
  tint.redMultiplier = 0.5;
  tint.greenMultiplier = 0;
  tint.greenOffset = 100;
  tint.blueOffset = -55;
  white->setColorTransform(tint);
  outer->addChild(white);
  auto grey = box(0x808080, 10, 0, 10, 10);
  outer->addChild(grey);
  stage->addChild(outer);

  cairo_surface_t* f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 5, 5), 0xFF8064C8));
  EXPECT_TRUE(samePixel(pixelAt(f, 15, 5), 0xFF808080));

  // The parent's transform applies after the child's.
  ColorTransform brighten;
  // The child's red of 128 plus 50 is 178, 0xB2, and so is the untinted grey's. In the other order
  // white would reach 305, be cut to 255 and then halved back to 128, so the order shows in the
  // pixel.
  brighten.redOffset = 50;
  outer->setColorTransform(brighten);
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 5, 5), 0xFFB264C8));
  EXPECT_TRUE(samePixel(pixelAt(f, 15, 5), 0xFFB28080));

  // The alpha multiplier is the alpha.
  ColorTransform faded;
  faded.alphaMultiplier = 0.25;
  grey->setColorTransform(faded);
  EXPECT_DOUBLE_EQ(grey->alpha(), 0.25);
  // Back at the identity, the parent no longer adds 50 to red, so the check sees the fade alone:
  // grey 128 * 0.25 = 32, 0x20, over black.
  outer->setColorTransform(ColorTransform{});
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 15, 5), 0xFF202020));
}

TEST(Render, ColorMatrixFiltersOnChosenPixels) {
  auto stage = std::make_shared<Stage>(20, 10);
  auto group = std::make_shared<Sprite>();
  group->addChild(box(0xFF0000, 0, 0, 10, 10));
  // The half-transparent box shows that the matrix works on straight, not premultiplied, colour:
  // green 0x40 + 0x10 = 0x50 then halves to 0x28. Adding the offset to the premultiplied 0x20
  // would give 0x30.
  group->addChild(box(0x204060, 10, 0, 10, 10, 0.5));
  stage->addChild(group);
  // Red and blue swapped, green raised by 16, alpha kept.
  ColorMatrixFilter swap({0, 0, 1, 0, 0, 0, 1, 0, 0, 16, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
  // The matrix is four rows of five, for red, green, blue and alpha out: four factors for the
  // channels in, then an offset. Pure red becomes red 0, green 0 + 16 and blue 255, which is
  // 0x0010FF.
  group->setFilters({swap});
  cairo_surface_t* f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 5, 5), 0xFF0010FF));
  // Half-transparent 0x204060 becomes 0x605020 at half alpha over black.
  EXPECT_TRUE(samePixel(pixelAt(f, 15, 5), 0xFF302810));
  group->setFilters({});
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 5, 5), 0xFFFF0000));
}

TEST(Render, BitmapFillThroughAMatrixContinuesTheEdges) {
  auto stage = std::make_shared<Stage>(60, 20);
  auto s = std::make_shared<Shape>();
  // The order of the two steps counts. Scaled first and then shifted, bitmap pixel 0 covers x
  // 20..30 and pixel 1 x 30..40; shifted first, the shift would be scaled too, to 200.
  Matrix m = Matrix::scaling(10, 10);
  m.translate(20, 0);  // the bitmap spans x 20..40
  s->graphics().beginBitmapFill(redBlue(), &m, false, false);
  s->graphics().drawRect(0, 0, 60, 10);
  s->graphics().endFill();
  stage->addChild(s);
  cairo_surface_t* f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 2, 5), 0xFFFF0000));   // left of the bitmap: its edge
  EXPECT_TRUE(samePixel(pixelAt(f, 25, 5), 0xFFFF0000));
  EXPECT_TRUE(samePixel(pixelAt(f, 35, 5), 0xFF0000FF));
  EXPECT_TRUE(samePixel(pixelAt(f, 55, 5), 0xFF0000FF));  // right of it
  EXPECT_TRUE(samePixel(pixelAt(f, 30, 15), 0xFF000000));  // outside the rectangle

  // A polygon fill with smoothing blends across the bitmap's middle.
  auto tri = std::make_shared<Shape>();
  tri->graphics().beginBitmapFill(redBlue(), &m, false, true);
  tri->graphics().moveTo(0, 10);
  tri->graphics().lineTo(60, 10);
  tri->graphics().lineTo(60, 20);
  tri->graphics().lineTo(0, 20);
  stage->addChild(tri);
  f = stage->render();
  // Smoothing blends between the pixel centres at x 25 (red) and 35 (blue). Column 30 lies about
  // midway, so red and blue both come out well over 60, while without smoothing one of them would
  // be 0. The row is below the 10 px high bitmap, so the continued edge is blended as well.
  std::uint32_t middle = pixelAt(f, 30, 15);
  EXPECT_GT((middle >> 16) & 0xFF, 60u);
  EXPECT_GT(middle & 0xFF, 60u);
}

TEST(Render, RepeatedBitmapFillsStayInsideTheirRectangle) {
  // A repeated 2 x 1 bitmap filling exactly its own rectangle, upright and turned: nothing of it
  // shows outside that rectangle.
  for (double degrees : {0.0, 90.0}) {
    SCOPED_TRACE(degrees);
    auto stage = std::make_shared<Stage>(20, 20);
    auto s = std::make_shared<Shape>();
    s->graphics().beginBitmapFill(redBlue(), nullptr, true, false);
    s->graphics().drawRect(0, 0, 2, 1);
    s->graphics().endFill();
    // The turn is about the shape's origin at (10, 10). Upright, the rectangle covers x 10..12, y
    // 10..11; turned by 90 degrees (x, y) goes to (-y, x), so it covers x 9..10, y 10..12. That is
    // why pixel (10, 10) is red in the first case and empty in the second, and the six probed
    // points lie outside both.
    s->setRotation(degrees);
    s->setX(10);
    s->setY(10);
    stage->addChild(s);
    cairo_surface_t* f = stage->render();
    EXPECT_TRUE(samePixel(pixelAt(f, 10, 10), degrees == 0 ? 0xFFFF0000 : 0xFF000000));
    for (auto [x, y] : {std::pair{3, 3}, {16, 10}, {10, 16}, {5, 10}, {10, 5}, {13, 10}})
      EXPECT_TRUE(samePixel(pixelAt(f, x, y), 0xFF000000)) << x << ", " << y;
  }
}

TEST(Render, MasksShowOnlyWhereTheMaskHasShape) {
  auto stage = std::make_shared<Stage>(20, 10);
  auto content = box(0xFFFFFF, 0, 0, 20, 10);
  // The mask's colour has no effect, only its coverage: black at alpha 0.2 lets white through as
  // 255 * 0.2 = 51, 0x33.
  auto mask = box(0x000000, 0, 0, 10, 10, 0.2);
  stage->addChild(content);
  stage->addChild(mask);
  content->setMask(mask);
  cairo_surface_t* f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 5, 5), 0xFF333333));  // the mask's coverage: its fill alpha
  EXPECT_TRUE(samePixel(pixelAt(f, 15, 5), 0xFF000000));
  mask->setX(10);  // the mask moves with its own transform
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 5, 5), 0xFF000000));
  // Once released, the former mask is an ordinary child again, standing at x 10..20 above the
  // content: black at 0.2 over white leaves 255 * 0.8 = 204, 0xCC.
  content->setMask(nullptr);
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 5, 5), 0xFFFFFFFF));
  EXPECT_TRUE(samePixel(pixelAt(f, 15, 5), 0xFFCCCCCC));  // a mask no more: drawn itself, over white
}

TEST(Render, RectangleMasksClipAsTheirLayerWould) {
  // Content: red under half-transparent green, over a blue stage; a mask covering x 10..20.
  struct Case {
    const char* what;
    double maskX, maskScaleX, maskRotation, contentAlpha;
    std::uint32_t at5, at15, at25;
  } cases[] = {
      {"whole pixels", 10, 1, 0, 1, 0xFF0000FF, 0xFF808000, 0xFF0000FF},
      {"scaled to whole pixels", 10, 2, 0, 1, 0xFF0000FF, 0xFF808000, 0xFF808000},
      {"turned a half turn", 20, 1, 180, 1, 0xFF0000FF, 0xFF808000, 0xFF0000FF},
      // At half opacity the content fades as one picture: green over red, then over blue.
      {"half opacity", 10, 1, 0, 0.5, 0xFF0000FF, 0xFF404080, 0xFF0000FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto stage = std::make_shared<Stage>(30, 10);
    stage->setColor(0x0000FF);
    auto content = std::make_shared<Sprite>();
    content->addChild(box(0xFF0000, 0, 0, 30, 10));
    content->addChild(box(0x00FF00, 0, 0, 30, 10, 0.5));
    // Red under half-transparent green is first flattened to 0x808000 and only then faded over
    // blue, giving 0x404080 at alpha 0.5. Fading each child by itself would give 0x604060.
    content->setAlpha(c.contentAlpha);
    auto mask = box(0xFFFFFF, 0, 0, 10, 10);
    mask->setX(c.maskX);
    mask->setScaleX(c.maskScaleX);
    mask->setRotation(c.maskRotation);
    // A half turn about the origin sends the box to -10..0 on both axes. With x at 20 and y moved
    // to 10 it lands on x 10..20, y 0..10, the same place as in the first case.
    if (c.maskRotation != 0) mask->setY(10);
    stage->addChild(content);
    content->setMask(mask);
    cairo_surface_t* f = stage->render();
    EXPECT_TRUE(samePixel(pixelAt(f, 5, 5), c.at5));
    EXPECT_TRUE(samePixel(pixelAt(f, 15, 5), c.at15));
    EXPECT_TRUE(samePixel(pixelAt(f, 25, 5), c.at25));
  }

  // A mask edge between pixels covers the pixel it crosses in part.
  auto stage = std::make_shared<Stage>(30, 10);
  auto content = box(0xFFFFFF, 0, 0, 30, 10);
  // The mask spans x 10.5..20.5, so it covers half of pixel 10 and half of pixel 20: white at half
  // coverage is 0x80. An edge like this has to be weighed, not snapped to a whole pixel.
  auto mask = box(0xFFFFFF, 10.5, 0, 10, 10);
  stage->addChild(content);
  content->setMask(mask);
  cairo_surface_t* f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 10, 5), 0xFF808080));
  EXPECT_TRUE(samePixel(pixelAt(f, 15, 5), 0xFFFFFFFF));
  EXPECT_TRUE(samePixel(pixelAt(f, 20, 5), 0xFF808080));
}

// Every pixel of the frame, to compare two ways of drawing it.
std::vector<std::uint32_t> framePixels(Stage& stage) {
  // Each call draws a frame, with whatever the renderer keeps or drops from one frame to the next,
  // so some tests call this and ignore the result. The pixels come row by row from the top: (x, y)
  // is at y * width + x.
  cairo_surface_t* f = stage.render();
  std::vector<std::uint32_t> v;
  for (int y = 0; y < stage.stageHeight(); ++y)
    for (int x = 0; x < stage.stageWidth(); ++x) v.push_back(pixelAt(f, x, y));
  return v;
}

// Draws each arrangement with the fast paths off and then on. Renderer::layersComposited() is a
// running count, so its growth over one frame tells how the mask was applied: one layer by the
// general way, none where the mask became a clip. `clip` states which masks qualify: a single
// opaque rectangle, whether drawn by the mask itself or by a child. Either way the two frames must
// match exactly, with no tolerance.
TEST(Render, ARectangleMaskIsAClipWhateverHoldsItAndShowsWhatItsLayerShowed) {
  // The shell's arrangement: an opaque game stretched sideways, masked by the stage's rectangle.
  struct Case {
    const char* holder;
    std::shared_ptr<DisplayObject> (*make)();
    bool clip;
  } cases[] = {
      {"a shape", [] { return std::static_pointer_cast<DisplayObject>(box(0xFFFFFF, 0, 0, 47, 20)); }, true},
      {"a sprite's own drawing, the sprite hidden",
       [] {
         auto s = std::make_shared<Sprite>();
         s->graphics().beginFill(0xFFFFFF);
         s->graphics().drawRect(0, 0, 47, 20);
         // Visibility is no condition for masking: the hidden sprite still masks, and still counts
         // as a plain rectangle.
         s->setVisible(false);
         return std::static_pointer_cast<DisplayObject>(s);
       },
       true},
      {"a shape inside a sprite",
       [] {
         auto s = std::make_shared<Sprite>();
         auto inner = box(0xFFFFFF, 0, 0, 40, 20);
         inner->setX(3);
         s->addChild(inner);
         s->addChild(std::make_shared<Sprite>());  // draws nothing
         return std::static_pointer_cast<DisplayObject>(s);
       },
       true},
      {"a rectangle with a second one beside it",
       [] {
         // The two rectangles leave a gap at x 20..25, so no single clip rectangle can stand for
         // them and the layer is needed.
         auto s = std::make_shared<Sprite>();
         s->graphics().beginFill(0xFFFFFF);
         s->graphics().drawRect(0, 0, 20, 20);
         s->addChild(box(0xFFFFFF, 25, 0, 10, 20));
         return std::static_pointer_cast<DisplayObject>(s);
       },
       false},
      {"a half-transparent rectangle", [] { return std::static_pointer_cast<DisplayObject>(box(0xFFFFFF, 0, 0, 47, 20, 0.5)); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder);
    auto stage = std::make_shared<Stage>(47, 20);
    auto game = std::make_shared<Sprite>();
    game->addChild(box(0x336699, 0, 0, 35, 20));
    auto picture = std::make_shared<Bitmap>(redBlue(), true);
    picture->setScaleX(7.3);
    picture->setScaleY(9);
    picture->setX(3.25);
    game->addChild(picture);
    game->addChild(box(0x00FF00, 10, 4, 12, 9, 0.4));
    game->setScaleX(47.0 / 35);
    auto mask = c.make();
    stage->addChild(game);
    stage->addChild(mask);
    game->setMask(mask);
    std::vector<std::uint32_t> frames[2];
    std::uint64_t layers[2];
    for (bool fast : {false, true}) {
      Renderer::setFastPaths(fast);
      std::uint64_t before = Renderer::layersComposited();
      frames[fast] = framePixels(*stage);
      layers[fast] = Renderer::layersComposited() - before;
    }
    Renderer::setFastPaths(true);
    EXPECT_EQ(layers[false], 1u);
    EXPECT_EQ(layers[true], c.clip ? 0u : 1u);
    EXPECT_TRUE(frames[false] == frames[true]) << "the clip shows other pixels than the layer";
  }
}

TEST(Render, AFrameDrawnIntoTheCallersPixelsIsTheStagesOwnFrame) {
  auto stage = std::make_shared<Stage>(23, 9);
  stage->setColor(0x102030);
  stage->addChild(box(0xFF8000, 2.5, 1, 10, 5, 0.6));
  auto picture = std::make_shared<Bitmap>(redBlue());
  picture->setX(14);
  picture->setScaleY(4);
  stage->addChild(picture);
  const int stride = 4 * 23 + 12;  // rows wider than the stage, as a texture's may be
  // Each byte starts as 0xAB, so the check on the first byte past row 0 notices a write into the
  // 12 bytes of padding.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * 9, 0xAB);
  for (int frame = 0; frame < 2; ++frame) {  // the second draws over the first
    // The second pass meets the first one's pixels in the buffer. The 0.6-alpha box would come out
    // stronger if the backdrop were not laid down anew, and the picture, moved from x 14 to 15,
    // would leave its old column behind.
    ASSERT_TRUE(stage->renderInto(pixels.data(), stride));
    cairo_surface_t* own = stage->render();
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 23; ++x) {
        std::uint32_t into;
        std::memcpy(&into, &pixels[static_cast<std::size_t>(y) * stride + 4 * x], 4);
        const unsigned char* row = cairo_image_surface_get_data(own) + y * cairo_image_surface_get_stride(own);
        std::uint32_t expected;
        std::memcpy(&expected, row + 4 * x, 4);
        ASSERT_EQ(into, expected) << x << "," << y;
      }
    EXPECT_EQ(pixels[4 * 23], 0xAB) << "the bytes beyond a row stay untouched";
    picture->setX(15);
  }
  EXPECT_FALSE(stage->renderInto(nullptr, stride));
}

// A bitmap of varied colours and opacities.
std::shared_ptr<BitmapData> speckled(int w, int h, std::uint32_t seed) {
  auto b = std::make_shared<BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A linear congruential step in wrapping unsigned arithmetic: the same seed gives the same
      // picture on every run and in both passes of a comparison. Roughly one pixel in four takes
      // an arbitrary opacity and the others are opaque.
      seed = seed * 1103515245u + 12345u;
      std::uint32_t a = (seed >> 8) % 4 == 0 ? (seed >> 16) & 0xFF : 0xFF;
      b->fillRect({static_cast<double>(x), static_cast<double>(y), 1, 1}, a << 24 | ((seed >> 4) & 0xFFFFFF));
    }
  return b;
}

// The shell's stretched game, some of it moving or changing from frame to frame.
struct ChangingScene {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(94, 60);
  std::shared_ptr<Sprite> game = std::make_shared<Sprite>();
  // `tile` is shared by six of the objects, so a draw kept for one place, turn or tint must not be
  // used for another. `changing` belongs to `altered` alone and is the picture that toFrame()
  // writes to.
  std::shared_ptr<BitmapData> sky = speckled(70, 45, 1), tile = speckled(12, 9, 2), changing = speckled(10, 10, 3);
  std::shared_ptr<Bitmap> still, turned, moving, faded, altered;
  std::shared_ptr<Shape> cropped, repeated;
  std::shared_ptr<Sprite> tinted;

  ChangingScene() {
    stage->setColor(0x204060);
    game->setScaleX(94.0 / 70);
    stage->addChild(game);
    still = std::make_shared<Bitmap>(sky, true);
    game->addChild(still);
    cropped = std::make_shared<Shape>();
    // The tile lies at x 3.3..15.3, y 20..29 and the rectangle drawn, x 5..13, y 21..27, is inside
    // it on all sides, so the fill is a true crop with no continued edge.
    Matrix at = Matrix::translation(3.3, 20);
    cropped->graphics().beginBitmapFill(tile, &at, false, false);
    cropped->graphics().drawRect(5, 21, 8, 6);
    game->addChild(cropped);
    repeated = std::make_shared<Shape>();
    repeated->graphics().beginBitmapFill(tile, nullptr, true, true);
    repeated->graphics().drawRect(40, 30, 25, 12);
    game->addChild(repeated);
    turned = std::make_shared<Bitmap>(tile, true);
    turned->setRotation(33);
    turned->setX(30);
    turned->setY(5);
    game->addChild(turned);
    moving = std::make_shared<Bitmap>(tile);
    game->addChild(moving);
    faded = std::make_shared<Bitmap>(tile, true);
    faded->setAlpha(0.5);
    faded->setX(50);
    game->addChild(faded);
    altered = std::make_shared<Bitmap>(changing);
    altered->setX(12.5);
    altered->setY(40);
    game->addChild(altered);
    tinted = std::make_shared<Sprite>();
    auto inTint = std::make_shared<Bitmap>(tile, true);
    inTint->setScaleY(1.5);
    tinted->addChild(inTint);
    tinted->setX(55.25);
    tinted->setY(44);
    ColorTransform ct;
    ct.redMultiplier = 0.5;
    tinted->setColorTransform(ct);
    game->addChild(tinted);
  }
  // Must be called with f rising from 0 on a new scene, since the changes at 3 and 5 are made once
  // and stay. The steps disturb kept draws in different ways: `moving` shifts on each frame, the
  // pixels of `changing` are altered at 3, `turned` is gone at 4 and back at 5, and the new scale
  // at 5 changes the transform of everything in the game.
  void toFrame(int f) {
    moving->setX(10 + f * 0.7);
    moving->setY(3 + f);
    turned->setVisible(f != 4);
    if (f == 3) changing->fillRect({2, 2, 5, 5}, 0x80FF0000);
    if (f == 5) game->setScaleX(94.0 / 70 + 0.01);
  }
};

TEST(Render, UprightUnscaledBitmapsCopiedByHandShowWhatCairoDraws) {
  // Bitmaps and bitmap-filled rectangles at whole and fractional places, smoothed or not, cropped,
  // opaque or not, partly off the stage, over what was drawn before them.
  auto build = [] {
    auto stage = std::make_shared<Stage>(80, 50);
    stage->setColor(0x336699);
    auto opaque = std::make_shared<BitmapData>(37, 7, false, 0xFF8040C0);
    opaque->fillRect({2, 2, 3, 3}, 0xFF00FF00);
    opaque->fillRect({20, 1, 15, 4}, 0xFF102030);
    std::uint32_t seed = 11;
    for (int i = 0; i < 40; ++i) {
      seed = seed * 1103515245u + 12345u;
      // Places run from -8 to 81.9 across and -6 to 53.9 down on an 80 x 50 stage, so pictures can
      // be cut by its edges. Every third is moved onto whole pixels; the rest test what becomes of
      // a fractional place.
      double x = static_cast<double>(seed % 900) / 10 - 8, y = static_cast<double>((seed >> 10) % 600) / 10 - 6;
      if (i % 3 == 0) {
        x = std::floor(x);
        y = std::floor(y);
      }
      std::shared_ptr<BitmapData> picture = i % 5 == 0 ? opaque : speckled(7 + i % 6, 5 + i % 4, seed);
      if (i % 2 == 0) {
        auto b = std::make_shared<Bitmap>(picture, i % 4 == 0);
        b->setX(x);
        b->setY(y);
        stage->addChild(b);
      } else {
        auto s = std::make_shared<Shape>();
        Matrix at = Matrix::translation(x, y);
        s->graphics().beginBitmapFill(picture, &at, false, i % 3 == 1);
        if (i % 7 == 1) {  // a crop inside the picture
          // One pixel is left off on each side, so the copy has to begin inside the picture and
          // not at its first pixel.
          s->graphics().drawRect(x + 1, y + 1, picture->width() - 2, picture->height() - 2);
        } else {
          s->graphics().drawRect(x, y, picture->width(), picture->height());
        }
        stage->addChild(s);
      }
    }
    return stage;
  };
  std::vector<std::uint32_t> frames[2];
  for (bool fast : {false, true}) {
    Renderer::setFastPaths(fast);
    // The stage is built anew for each pass from the same seed, so both passes draw the same 40
    // objects and neither starts from the other's scene.
    frames[fast] = framePixels(*build());
  }
  Renderer::setFastPaths(true);
  EXPECT_TRUE(frames[false] == frames[true]);
}

namespace {

// A w x h ARGB32 surface of premultiplied pixels of every opacity, some clear and some opaque.
CairoSurface speckledSurface(int w, int h, std::uint32_t seed) {
  CairoSurface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  // cairo asks for a flush before its pixels are touched directly and for mark_dirty afterwards;
  // without the latter it may go on using what it had cached of the surface.
  cairo_surface_flush(s.get());
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s.get()) +
                                                 y * cairo_image_surface_get_stride(s.get()));
    for (int x = 0; x < w; ++x) {
      seed = seed * 1103515245u + 12345u;
      const std::uint32_t kind = (seed >> 28) % 4;
      const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 0xFF : (seed >> 20) & 0xFF;
      // ARGB32 holds premultiplied colour, so no channel may exceed the alpha. Taking it modulo a
      // + 1 keeps it in 0..a: with a = 0x40, 0xFF becomes 255 % 65 = 60.
      const std::uint32_t r = a ? ((seed >> 4) & 0xFF) % (a + 1) : 0, g = a ? ((seed >> 12) & 0xFF) % (a + 1) : 0,
                          b = a ? (seed & 0xFF) % (a + 1) : 0;
      row[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  cairo_surface_mark_dirty(s.get());
  return s;
}

// A target of the given size: clear as made, or a copy of `background` laid down by cairo.
CairoSurface targetOver(int w, int h, cairo_surface_t* background) {
  CairoSurface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (background) {
    CairoContext cr(cairo_create(s.get()));
    // SOURCE replaces the target's pixels, alpha included, so two targets made from one background
    // start out the same bit for bit.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), background, 0, 0);
    cairo_paint(cr.get());
  }
  return s;
}

// What the renderer asks of cairo for a turned bitmap: a smoothed pattern with no edge
// continuation, painted at `alpha` within a whole-pixel clip.
void cairoTurned(cairo_surface_t* dst, cairo_surface_t* src, const Matrix& toBitmap, double alpha,
                 const Rectangle& clip, bool smooth = true) {
  CairoContext cr(cairo_create(dst));
  cairo_rectangle(cr.get(), clip.x, clip.y, clip.width, clip.height);
  cairo_clip(cr.get());
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(src);
  // A pattern matrix maps from the target to the pattern, so the device-to-bitmap matrix goes in
  // as it is, not its inverse. The six fields follow in the order of cairo_matrix_t: xx, yx, xy,
  // yy, x0, y0.
  const cairo_matrix_t pm{toBitmap.a, toBitmap.b, toBitmap.c, toBitmap.d, toBitmap.tx, toBitmap.ty};
  cairo_pattern_set_matrix(pattern, &pm);
  cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
  cairo_set_source(cr.get(), pattern);
  if (alpha < 1) {
    cairo_paint_with_alpha(cr.get(), alpha);
  } else {
    cairo_paint(cr.get());
  }
  cairo_pattern_destroy(pattern);
}

// The first pixel where two same-sized surfaces differ, as "x,y: ours vs cairo's"; empty if none.
std::string firstDifference(cairo_surface_t* ours, cairo_surface_t* theirs) {
  cairo_surface_flush(ours);
  cairo_surface_flush(theirs);
  // Only `ours` is measured; `theirs` is read with the same width and height, so it must not be
  // smaller.
  const int w = cairo_image_surface_get_width(ours), h = cairo_image_surface_get_height(ours);
  for (int y = 0; y < h; ++y) {
    const auto* a = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(ours) +
                                                           y * cairo_image_surface_get_stride(ours));
    const auto* b = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(theirs) +
                                                           y * cairo_image_surface_get_stride(theirs));
    for (int x = 0; x < w; ++x)
      if (a[x] != b[x]) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "%d,%d: %08X vs %08X", x, y, a[x], b[x]);
        return buf;
      }
  }
  return {};
}

}  // namespace

TEST(Render, BitmapsSampledByHandShowWhatCairoDraws) {
  // Bitmaps of every size the game turns and scales and a few odd ones, upright or turned, at the
  // stage's own scale, stretched or shrunk, at sub-pixel places, at opacities around the compositor's thresholds, cut by clip
  // edges and by the target's edges, over translucent pixels or onto a clear target. Each one the
  // sampler takes must be cairo's picture; each one it leaves must be left untouched.
  struct Case {
    int w, h;
    double angle, sx, sy, alpha;
  };
  std::vector<Case> cases;
  const int sizes[][2] = {{1, 1}, {2, 3}, {12, 9}, {42, 28}, {61, 61}, {114, 110}, {124, 124}};
  const double angles[] = {1, 7, 33, 45, 60.5, 89, 91, 135, 181, 200, 269, 300, -0.6, 12.345, 0, 90};
  const double scales[][2] = {{1, 1}, {1.337, 1.337}, {1, 1.5}, {2, 2}, {0.6, 0.6}, {0.8, 0.45}};
  const double alphas[] = {1, 0.5, 0.997, 0.02, 0.0039, 0.9961, 0.25, 1};
  int i = 0;
  for (const auto& size : sizes)
    for (double angle : angles) {
      // The scale changes with each case and the opacity with every third, a cycle of 24. Against
      // 16 angles that shifts from one size to the next, so the same angle meets other scales and
      // opacities.
      const auto& scale = scales[i % 6];
      cases.push_back({size[0], size[1], angle, scale[0], scale[1], alphas[(i / 3) % 8]});
      ++i;
    }
  std::uint32_t seed = 7;
  // The lowest bits of such a generator repeat after a few steps, so they are shifted out before
  // the values are used with a modulus.
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (int k = 0; k < 2000; ++k) {  // small bitmaps at random turns, where rounding edges are dense
    // Half of these keep their size, a quarter are stretched by 1 to 2.99 and a quarter shrunk to
    // 0.3 to 0.99.
    const double sx = k % 2   ? 1
                      : k % 4 ? 1 + static_cast<double>(next() % 200) / 100
                              : 0.3 + static_cast<double>(next() % 70) / 100;
    // Elements of a braced list are evaluated from left to right, so the calls of next() come in a
    // fixed order. Every seventh bitmap stays upright, and every third is stretched 1.25 times
    // more in height.
    cases.push_back({1 + static_cast<int>(next() % 9), 1 + static_cast<int>(next() % 7),
                     k % 7 == 0 ? 0 : static_cast<double>(next() % 36000) / 100, sx, k % 3 ? sx : sx * 1.25,
                     k % 5 == 0 ? static_cast<double>(next() % 1000) / 1000 : 1});
  }

  CairoSurface background = speckledSurface(200, 190, 99);
  int index = 0, byHand = 0;
  for (const Case& c : cases) {
    const int tw = c.w < 20 ? 30 : 200, th = c.w < 20 ? 28 : 190;
    CairoSurface src = speckledSurface(c.w, c.h, 1000 + static_cast<std::uint32_t>(index));
    Matrix toDevice = Matrix::box(c.sx, c.sy, c.angle * M_PI / 180, 0, 0);
    // Centred, a sub-pixel off; every fourth near a corner of the target, partly beyond it.
    const double fx = static_cast<double>(next() % 1000) / 1000, fy = static_cast<double>(next() % 1000) / 1000;
    // The turned bitmap's bounding box gives the shift: taking off r.x and half the width puts the
    // middle of the box on x = 0, and adding tw / 2 brings it to the middle of the target.
    Rectangle r = toDevice.transformRect({0, 0, static_cast<double>(c.w), static_cast<double>(c.h)});
    if (index % 4 == 3) {
      toDevice.translate(-r.x - r.width / 2 + fx, tw - r.y - r.height / 2 - fy);
    } else {
      toDevice.translate(tw / 2.0 - r.x - r.width / 2 + fx, th / 2.0 - r.y - r.height / 2 + fy);
    }
    const Matrix toBitmap = toDevice.inverted();
    Rectangle clip{0, 0, static_cast<double>(tw), static_cast<double>(th)};
    // On the 30 x 28 target this is x 12..21, y 2..17. Its edges are whole numbers, which the
    // sampler requires.
    if (index % 3 == 1) clip = {std::floor(tw / 2.0 - 3), 2, 9, std::floor(th / 2.0 + 1)};  // cuts through it
    cairo_surface_t* under = index % 5 == 2 ? nullptr : background.get();
    for (bool smooth : {true, false}) {
      CairoSurface ours = targetOver(tw, th, under);
      CairoSurface theirs = targetOver(tw, th, under);
      PixelOps::setWideSampling(index % 2 == 0);  // every other case a pixel at a time
      const bool drawn = PixelOps::drawSampled(ours.get(), src.get(), toBitmap, c.alpha, clip, smooth);
      PixelOps::setWideSampling(true);
      // If the sampler declines, cairo does not draw either, so `theirs` stays the bare background
      // and the comparison below proves that `ours` was not touched. If it draws, the two pictures
      // must be the same.
      if (drawn) {
        ++byHand;
        cairoTurned(theirs.get(), src.get(), toBitmap, c.alpha, clip, smooth);
      }
      const std::string diff = firstDifference(ours.get(), theirs.get());
      ASSERT_TRUE(diff.empty()) << "case " << index << " (" << c.w << "x" << c.h << " at " << c.angle << " deg, scale "
                                << c.sx << "x" << c.sy << ", alpha " << c.alpha << (smooth ? ", smoothed" : "")
                                << ", by hand " << drawn << "): " << diff;
    }
    ++index;
  }
  // Each of the 2112 cases is tried smoothed and not, so the count can reach 4224 and must pass
  // half of that. Without this the test would still succeed if the sampler declined everything.
  EXPECT_GT(byHand, index) << "most placements are sampled by hand";
}

TEST(Render, PlacementsTheSamplerLeavesToCairoDrawNothingThere) {
  CairoSurface src = speckledSurface(9, 7, 5);
  CairoSurface opaque(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 9, 7));
  CairoSurface background = speckledSurface(30, 30, 6);
  CairoSurface dst = targetOver(30, 30, background.get());
  // `before` is a second copy of the background. All calls below work on the one `dst`, so the
  // single comparison at the end shows that no declined call left a pixel behind.
  CairoSurface before = targetOver(30, 30, background.get());
  const Rectangle all{0, 0, 30, 30};
  auto placed = [](double angle, double sx, double sy) {
    Matrix m = Matrix::box(sx, sy, angle * M_PI / 180, 10.3, 9.6);
    return m.inverted();
  };
  EXPECT_FALSE(PixelOps::drawSampled(dst.get(), src.get(), placed(0, 1.5, 0.8), 1, all, true))
      << "upright, stretched one way and shrunk the other";
  EXPECT_FALSE(PixelOps::drawSampled(dst.get(), src.get(), Matrix::box(1, 1, 0, 10, 9).inverted(), 1, all, true))
      << "upright on whole pixels at its own size";
  // The shift of 0.001 px is under 1/512 = 0.00195, so it counts as whole pixels.
  EXPECT_FALSE(PixelOps::drawSampled(dst.get(), src.get(), Matrix::box(1, 1, 0, 10.001, 9).inverted(), 1, all, true))
      << "within a 512th of whole pixels";
  EXPECT_FALSE(PixelOps::drawSampled(dst.get(), src.get(), placed(90, 1, 1), 1, all, true)) << "a quarter turn";
  CairoSurface dot = speckledSurface(1, 1, 7);
  EXPECT_FALSE(PixelOps::drawSampled(dst.get(), dot.get(), placed(0, 3, 3), 1, all, false))
      << "a single bitmap pixel sampled";
  // The sine of the 0.1 degrees over a half turn is about 0.0017, under 1/256 = 0.0039.
  EXPECT_FALSE(PixelOps::drawSampled(dst.get(), src.get(), placed(180.1, 1, 1), 1, all, true)) << "within a 256th of a half turn";
  EXPECT_FALSE(PixelOps::drawSampled(dst.get(), opaque.get(), placed(30, 1, 1), 1, all, true)) << "a bitmap without alpha";
  EXPECT_FALSE(PixelOps::drawSampled(dst.get(), src.get(), placed(30, 1, 1), 1, {0.5, 0, 20, 20}, true)) << "a clip off the pixels";
  EXPECT_FALSE(PixelOps::drawSampled(dst.get(), dst.get(), placed(30, 1, 1), 1, all, true)) << "a target drawn into itself";
  EXPECT_FALSE(PixelOps::drawSampled(dst.get(), src.get(), placed(30, 1, 1), NAN, all, true));
  Matrix huge = placed(30, 1, 1);
  huge.tx = 1e12;
  EXPECT_FALSE(PixelOps::drawSampled(dst.get(), src.get(), huge, 1, all, true)) << "beyond the sampler's fixed point";
  // At no opacity, wholly outside the target or beyond the clip: nothing, by hand or not.
  EXPECT_TRUE(PixelOps::drawSampled(dst.get(), src.get(), placed(30, 1, 1), 0.001, all, true));
  // The results of these two calls are not checked, as an empty draw may be either taken or
  // declined; only the pixels count. The first bitmap ends far left of x = 0, the second reaches
  // about x 18 and y 20, short of the clip at 25.
  PixelOps::drawSampled(dst.get(), src.get(), Matrix::box(1, 1, 0.5, -40, 5).inverted(), 1, all, true);
  PixelOps::drawSampled(dst.get(), src.get(), placed(30, 1, 1), 1, {25, 25, 5, 5}, true);
  EXPECT_TRUE(firstDifference(dst.get(), before.get()).empty());
}

TEST(Render, TurningBitmapsShowWhatCairoDrawsEachFrame) {
  // Bitmaps and bitmap-filled rectangles, smoothed or not, that turn a little every frame, or move
  // upright by a fraction of a pixel (never kept), some faded, on the stage and inside a stretched game, some
  // partly off the stage.
  auto build = [](std::vector<std::shared_ptr<DisplayObject>>& turning) {
    auto stage = std::make_shared<Stage>(90, 60);
    stage->setColor(0x336699);
    auto game = std::make_shared<Sprite>();
    game->setScaleX(1.25);
    game->setScaleY(1.25);
    stage->addChild(game);
    for (int i = 0; i < 10; ++i) {
      auto picture = speckled(9 + i * 3, 7 + i * 2, 50 + static_cast<std::uint32_t>(i));
      std::shared_ptr<DisplayObject> o;
      const bool smooth = i % 5 != 4;
      if (i % 2 == 0) {
        o = std::make_shared<Bitmap>(picture, smooth);
      } else {
        auto s = std::make_shared<Shape>();
        s->graphics().beginBitmapFill(picture, nullptr, false, smooth);
        s->graphics().drawRect(0, 0, picture->width(), picture->height());
        o = s;
      }
      o->setX(-4.3 + i * 9.1);
      o->setY(2.7 + (i % 3) * 19.4);
      if (i % 3 == 2) o->setAlpha(0.6);
      if (i < 5) {
        stage->addChild(o);
      } else {
        game->addChild(o);
      }
      turning.push_back(o);
    }
    return stage;
  };
  std::vector<std::vector<std::uint32_t>> frames[2];
  for (bool fast : {false, true}) {
    Renderer::setFastPaths(fast);
    std::vector<std::shared_ptr<DisplayObject>> turning;
    auto stage = build(turning);
    for (int f = 0; f < 4; ++f) {
      for (std::size_t i = 0; i < turning.size(); ++i) {
        // Objects 3 and 7 slide by 0.37 a frame and stay upright, one directly on the stage and
        // one in the stretched game. The others turn by 9.3 degrees a frame: object 0 stands at
        // 17.5, 26.8, 36.1 and 45.4 degrees.
        if (i % 4 == 3) {
          turning[i]->setX(-4.3 + static_cast<double>(i) * 9.1 + f * 0.37);  // upright, scaled, moving
        } else {
          turning[i]->setRotation(17.5 * static_cast<double>(i + 1) + f * 9.3);
        }
      }
      frames[fast].push_back(framePixels(*stage));
    }
  }
  Renderer::setFastPaths(true);
  for (int f = 0; f < 4; ++f) EXPECT_TRUE(frames[true][f] == frames[false][f]) << "frame " << f;
}

TEST(Render, DrawsRepeatedFromFrameToFrameShowWhatCairoDrawsEachTime) {
  std::vector<std::vector<std::uint32_t>> frames[2];
  std::size_t kept = 0;
  for (bool fast : {true, false}) {
    Renderer::setFastPaths(fast);
    ChangingScene scene;
    for (int f = 0; f < 8; ++f) {
      scene.toFrame(f);
      frames[fast].push_back(framePixels(*scene.stage));
      // Read at the third frame of the fast pass: the still draws have repeated by then, and the
      // changes from frame 3 on have not yet come.
      if (fast && f == 2) kept = SampledDraws::entries();
    }
  }
  Renderer::setFastPaths(true);
  EXPECT_GE(kept, 5u) << "the still, cropped, repeated, turned and tinted draws are kept";
  for (int f = 0; f < 8; ++f) EXPECT_TRUE(frames[true][f] == frames[false][f]) << "frame " << f;
}

TEST(Render, ASceneThatAppearsIsKeptFromItsFirstFrameAndMovingDrawsOnceTheyHoldStill) {
  auto stage = std::make_shared<Stage>(90, 60);
  auto game = std::make_shared<Sprite>();
  game->setScaleX(1.25);
  game->setScaleY(1.25);
  stage->addChild(game);
  std::vector<std::shared_ptr<Bitmap>> sprites;
  for (int i = 0; i < 3; ++i) {
    auto b = std::make_shared<Bitmap>(speckled(11, 9, 70 + static_cast<std::uint32_t>(i)), true);
    b->setX(3.3 + i * 20);
    b->setY(4.6);
    game->addChild(b);
    sprites.push_back(b);
  }
  // entries() is a static count, not one for this stage, so an exact 3 also says that draws of
  // stages from earlier tests are no longer counted.
  framePixels(*stage);
  EXPECT_EQ(SampledDraws::entries(), 3u) << "new bitmaps are kept at once";
  for (int f = 1; f <= 3; ++f) {
    // Each frame puts the bitmap at a new place: its old draw goes out of use and the new one is
    // not kept, so the count falls from 3 to 2 and stays there.
    sprites[0]->setX(3.3 + f * 1.7);
    framePixels(*stage);
    EXPECT_EQ(SampledDraws::entries(), 2u) << "a bitmap drawn before, moved, is painted: frame " << f;
  }
  // Nothing has moved since the last frame of the loop. This is the first repeat of that place,
  // and one repeat is enough for the draw to be kept.
  framePixels(*stage);
  EXPECT_EQ(SampledDraws::entries(), 3u) << "kept again once it holds still for a frame";
}

TEST(Render, TheBackdropLiesUnderWhateverIsDrawnFirstAndIsLeftOutUnderAnOpaqueStage) {
  // Whatever draws first, the stage's colour is under it, not painted over it by what follows.
  auto solid = [] {
    auto s = std::make_shared<Shape>();
    s->graphics().beginFill(0xCC2211);
    s->graphics().drawRect(0, 0, 12, 9);
    return std::shared_ptr<DisplayObject>(s);
  };
  using Make = std::shared_ptr<DisplayObject> (*)();
  const std::pair<const char*, Make> firsts[] = {
      {"a filled shape", +[]() -> std::shared_ptr<DisplayObject> {
         auto s = std::make_shared<Shape>();
         s->graphics().beginFill(0x22AA44, 0.7);
         s->graphics().moveTo(2, 2);
         s->graphics().lineTo(20, 5);
         s->graphics().lineTo(8, 18);
         return s;
       }},
      {"a stroke", +[]() -> std::shared_ptr<DisplayObject> {
         auto s = std::make_shared<Shape>();
         s->graphics().lineStyle(3, 0x3355FF);
         s->graphics().moveTo(2, 2);
         s->graphics().lineTo(25, 14);
         return s;
       }},
      {"an upright bitmap", +[]() -> std::shared_ptr<DisplayObject> {
         auto b = std::make_shared<Bitmap>(speckled(15, 11, 3), true);
         b->setX(4);
         b->setY(3);
         return b;
       }},
      {"a turned bitmap", +[]() -> std::shared_ptr<DisplayObject> {
         auto b = std::make_shared<Bitmap>(speckled(15, 11, 4), true);
         b->setX(9.4);
         b->setRotation(23);
         return b;
       }},
      {"a scaled bitmap fill", +[]() -> std::shared_ptr<DisplayObject> {
         auto s = std::make_shared<Shape>();
         auto picture = speckled(10, 8, 5);
         s->graphics().beginBitmapFill(picture, nullptr, false, true);
         s->graphics().drawRect(0, 0, 10, 8);
         s->setScaleX(1.7);
         s->setScaleY(1.3);
         return s;
       }},
      {"a text", +[]() -> std::shared_ptr<DisplayObject> {
         auto t = std::make_shared<TextField>();
         t->setText("Hi");
         t->setTextColor(0x112233);
         return t;
       }},
      {"a tinted sprite", +[]() -> std::shared_ptr<DisplayObject> {
         auto holder = std::make_shared<Sprite>();
         auto s = std::make_shared<Shape>();
         s->graphics().beginFill(0x808080);
         s->graphics().drawRect(3, 3, 14, 10);
         holder->addChild(s);
         ColorTransform ct;
         ct.redMultiplier = 0.5;
         ct.blueOffset = 60;
         holder->setColorTransform(ct);
         return holder;
       }},
  };
  for (const auto& [name, make] : firsts) {
    auto stage = std::make_shared<Stage>(60, 40);
    stage->setColor(0x446688);
    auto first = make();
    stage->addChild(first);
    auto later = solid();
    later->setX(45);
    later->setY(28);
    stage->addChild(later);
    // If the backdrop were painted only when `later` is drawn, it would cover the first object and
    // the two frames would be the same. Hiding the object makes `later` the first thing drawn;
    // pixel (0, 0) lies outside its rectangle, x 45..57, y 28..37, so it must show the stage's
    // colour.
    const auto with = framePixels(*stage);
    first->setVisible(false);
    const auto without = framePixels(*stage);
    EXPECT_TRUE(with != without) << name << " stays on the frame";
    EXPECT_EQ(without[0], 0xFF446688u) << name;
  }

  // An opaque picture of the whole stage under sprites: the same frame with the backdrop left out
  // as with it painted; one a pixel short of the stage leaves the backdrop showing there.
  auto build = [](double x) {
    auto stage = std::make_shared<Stage>(60, 40);
    stage->setColor(0x446688);
    auto picture = std::make_shared<BitmapData>(60, 40, false, 0xFF203040);
    picture->fillRect({10, 10, 20, 5}, 0xFFA0B0C0);
    auto back = std::make_shared<Bitmap>(picture);
    back->setX(x);
    stage->addChild(back);
    auto sprite = std::make_shared<Bitmap>(speckled(9, 7, 6), true);
    sprite->setX(20.5);
    sprite->setY(12);
    sprite->setRotation(30);
    stage->addChild(sprite);
    return stage;
  };
  std::vector<std::uint32_t> frames[2];
  for (bool fast : {false, true}) {
    Renderer::setFastPaths(fast);
    auto stage = build(0);
    // The first frame is dropped and the second compared, so that the frame follows one like it
    // and can use what was kept.
    framePixels(*stage);
    frames[fast] = framePixels(*stage);
  }
  Renderer::setFastPaths(true);
  EXPECT_TRUE(frames[true] == frames[false]);
  auto shifted = build(1);
  // A frame with the whole stage covered is drawn just before the shifted one, so a backdrop left
  // out for that frame must not stay out here. Column 0 is then the stage's colour and column 1
  // the picture's first pixel.
  framePixels(*build(0));
  const auto f = framePixels(*shifted);
  EXPECT_EQ(f[0], 0xFF446688u) << "the backdrop shows where the picture leaves the stage";
  EXPECT_EQ(f[1], 0xFF203040u);
}

namespace {

// Rows of opaque, clear and part-covered stretches of 1 to 20 px, as sprites and tiles have them.
std::shared_ptr<BitmapData> striped(int w, int h, std::uint32_t seed) {
  auto b = std::make_shared<BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w;) {
      seed = seed * 1103515245u + 12345u;
      // A stretch is 1 to 20 px long and one of three kinds: clear, opaque, or an opacity of 1 + n
      // % 254, which is 1..254 and so neither of the other two. The last stretch may pass the
      // right edge, which ends the row.
      const int length = 1 + static_cast<int>((seed >> 8) % 20);
      const std::uint32_t kind = (seed >> 16) % 3;
      const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 0xFF : 1 + (seed >> 20) % 254;
      b->fillRect({static_cast<double>(x), static_cast<double>(y), static_cast<double>(length), 1},
                  a << 24 | ((seed >> 4) & 0xFFFFFF));
      x += length;
    }
  return b;
}

// Bitmaps of long stretches moving over a translucent backdrop, some inside a rectangle mask,
// some cropped by their fill's rectangle, one stretched and still (kept from frame to frame).
struct StripedScene {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(90, 60);
  std::shared_ptr<BitmapData> wide = striped(64, 14, 5), tall = striped(23, 40, 6);
  std::vector<std::shared_ptr<DisplayObject>> moving;

  StripedScene() {
    stage->setColor(0x406080);
    stage->addChild(box(0xFF8000, 0, 0, 90, 30, 0.7));
    auto masked = std::make_shared<Sprite>();
    auto mask = box(0xFFFFFF, 17, 9, 41, 33);
    stage->addChild(masked);
    stage->addChild(mask);
    masked->setMask(mask);
    auto stretched = std::make_shared<Bitmap>(tall);
    stretched->setScaleX(1.25);
    stretched->setX(61);
    stretched->setY(3);
    stage->addChild(stretched);
    for (int i = 0; i < 8; ++i) {
      std::shared_ptr<BitmapData> picture = i % 2 ? tall : wide;
      std::shared_ptr<DisplayObject> o;
      if (i % 3 == 2) {
        auto s = std::make_shared<Shape>();
        s->graphics().beginBitmapFill(picture, nullptr, false, false);
        s->graphics().drawRect(3, 2, picture->width() - 10, picture->height() - 5);
        o = s;
      } else {
        o = std::make_shared<Bitmap>(picture);
      }
      moving.push_back(o);
      (i < 4 ? std::static_pointer_cast<DisplayObjectContainer>(masked) : stage)->addChild(o);
    }
  }
  // Places are whole pixels, x in -40..69 and y in -15..54, so the stretches are cut by the
  // stage's edges and by the mask at changing columns. Object 1 at frame 2 stands at (29 + 34) %
  // 110 - 40 = 23 and (13 + 22) % 70 - 15 = 20.
  void toFrame(int f) {
    for (std::size_t i = 0; i < moving.size(); ++i) {
      moving[i]->setX(static_cast<double>((static_cast<int>(i) * 29 + f * 17) % 110 - 40));
      moving[i]->setY(static_cast<double>((static_cast<int>(i) * 13 + f * 11) % 70 - 15));
    }
    if (f == 2) {
      // Part of the picture turns clear and another block opaque between two frames, so runs found
      // for the old pixels no longer fit.
      wide->fillRect({5, 3, 30, 4}, 0);
      wide->fillRect({40, 0, 10, 14}, 0xFF00FF00);
    }
    if (f == 4) {  // pixels written by hand, then marked changed
      // The order is needed: flush before writing to the memory, mark_dirty after it for cairo,
      // then changed() for the bitmap itself. The values are premultiplied: 0x80402010 has no
      // channel above its alpha of 0x80. Row 7 becomes 9 opaque, 6 clear and then 8 translucent
      // pixels, new runs in a picture that the still, stretched bitmap shows too.
      cairo_surface_t* s = tall->surface();
      cairo_surface_flush(s);
      auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + 7 * cairo_image_surface_get_stride(s));
      for (int x = 0; x < tall->width(); ++x) row[x] = x < 9 ? 0xFF123456u : x < 15 ? 0 : 0x80402010u;
      cairo_surface_mark_dirty(s);
      tall->changed();
    }
  }
};

}  // namespace

TEST(Render, BitmapsOfLongRunsCutByClipsAndChangedBetweenFramesShowWhatCairoDraws) {
  std::vector<std::vector<std::uint32_t>> frames[2];
  for (bool fast : {true, false}) {
    Renderer::setFastPaths(fast);
    StripedScene scene;
    for (int f = 0; f < 7; ++f) {
      scene.toFrame(f);
      frames[fast].push_back(framePixels(*scene.stage));
    }
  }
  Renderer::setFastPaths(true);
  for (int f = 0; f < 7; ++f) EXPECT_TRUE(frames[true][f] == frames[false][f]) << "frame " << f;
}

TEST(Render, ARowOfRunsCutAtAnyColumnsIsWhatCairoDraws) {
  // One row of every kind of stretch, drawn within every span of columns over a varied background.
  auto picture = striped(48, 1, 9);
  cairo_surface_t* src = picture->surface();
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(src));
  const PixelRuns runs(pixels, 48, 1, cairo_image_surface_get_stride(src));
  // The target is translucent orange with an opaque part at x 20..34 and a clear one from 40 on,
  // so stretches meet each sort of background.
  auto background = std::make_shared<BitmapData>(52, 1, true, 0x40FF8000);
  background->fillRect({20, 0, 14, 1}, 0xFF2040A0);
  background->fillRect({40, 0, 12, 1}, 0);
  // All 53 * 54 / 2 = 1431 spans, the empty ones with from == to among them. The picture lies at x
  // 2..50 of 52, so a span can begin before it, end after it or miss it altogether.
  for (int from = 0; from <= 52; ++from)
    for (int to = from; to <= 52; ++to) {
      // Fresh clones for each span, as the translucent pixels would pile up on what was drawn
      // before.
      auto ours = background->clone(), cairos = background->clone();
      Rectangle area{static_cast<double>(from), 0, static_cast<double>(to - from), 1};
      ASSERT_TRUE(PixelOps::drawOver(ours->surface(), pixels, cairo_image_surface_get_stride(src), runs, 2, 0, area));
      CairoContext cr(cairo_create(cairos->surface()));
      cairo_rectangle(cr.get(), area.x, area.y, area.width, area.height);
      cairo_clip(cr.get());
      cairo_set_source_surface(cr.get(), src, 2, 0);
      cairo_paint(cr.get());
      cr.reset();
      cairo_surface_flush(cairos->surface());
      ASSERT_EQ(0, std::memcmp(cairo_image_surface_get_data(ours->surface()),
                               cairo_image_surface_get_data(cairos->surface()), 52 * 4))
          << "columns " << from << " to " << to;
    }
}

TEST(Render, TilesEdgeToEdgeAtAFractionalOffsetLeaveNoSeam) {
  // Three 10 px tiles side by side in a row moved by a fraction of a pixel, the first partly off
  // the left edge, as a scrolling background lays them: every column up to the third tile's end
  // shows a tile, none the stage behind.
  auto red = std::make_shared<BitmapData>(10, 4, true, 0xFFFF0000);
  // The last two are the doubles next to -1.5 and 1.5, where rounding in the sums decides on which
  // side of a half an edge falls. Two neighbouring tiles that took different sides would leave a
  // column uncovered.
  const double offsets[] = {-1.5, -0.5, 0.5, 1.5, -2.25, 0.75, -1.4999999999999998, 1.4999999999999998};
  for (bool shapes : {true, false}) {
    for (double offset : offsets) {
      SCOPED_TRACE(::testing::Message() << (shapes ? "bitmap fills" : "bitmaps") << " at " << offset);
      auto stage = std::make_shared<Stage>(30, 4);
      stage->setColor(0x0000FF);
      auto row = std::make_shared<Sprite>();
      row->setX(offset - 5);
      for (int i = 0; i < 3; ++i) {
        std::shared_ptr<DisplayObject> tile;
        if (shapes) {
          auto s = std::make_shared<Shape>();
          s->graphics().beginBitmapFill(red);
          s->graphics().drawRect(0, 0, 10, 4);
          s->graphics().endFill();
          tile = s;
        } else {
          tile = std::make_shared<Bitmap>(red);
        }
        tile->setX(10 * i);
        row->addChild(tile);
      }
      stage->addChild(row);
      cairo_surface_t* f = stage->render();
      // The row's start on whole pixels plus three tiles of 10. All columns before `end` must be
      // red and `end` itself blue, so the row may neither open a gap nor run a pixel too long.
      int end = static_cast<int>(toWholePixel(offset - 5)) + 30;
      for (int x = 0; x < end; ++x) EXPECT_TRUE(samePixel(pixelAt(f, x, 2), 0xFFFF0000)) << "column " << x;
      EXPECT_TRUE(samePixel(pixelAt(f, end, 2), 0xFF0000FF));
    }
  }
}

TEST(Render, BitmapsAndBitmapShapesRotatedCroppedAndDisposed) {
  auto stage = std::make_shared<Stage>(40, 20);
  auto data = redBlue();
  auto bmp = std::make_shared<Bitmap>(data);
  bmp->setScaleX(5);
  bmp->setScaleY(5);
  bmp->setRotation(90);  // (x, y) -> (-y, x): the pixels run down from the origin
  bmp->setX(10);
  stage->addChild(bmp);
  // The same picture as a shape filling the bitmap's own rectangle, and one cropped to its left half.
  Matrix five = Matrix::scaling(5, 5);
  auto whole = std::make_shared<Shape>();
  whole->graphics().beginBitmapFill(data, &five);
  whole->graphics().drawRect(0, 0, 10, 5);
  whole->setRotation(90);
  whole->setX(20);
  stage->addChild(whole);
  auto cropped = std::make_shared<Shape>();
  cropped->graphics().beginBitmapFill(data, &five);
  cropped->graphics().drawRect(0, 0, 5, 5);
  cropped->setRotation(90);
  cropped->setX(30);
  cropped->setAlpha(0.5);
  stage->addChild(cropped);

  cairo_surface_t* f = stage->render();
  // Turned, each 10 x 5 picture becomes 5 wide and 10 high, to the left of its own x: columns
  // 5..10 and 15..20, red in rows 0..5 and blue in 5..10. Columns 7 and 17 are inside these, and
  // row 12 is below both.
  for (int x : {7, 17}) {
    EXPECT_TRUE(samePixel(pixelAt(f, x, 2), 0xFFFF0000)) << x;
    EXPECT_TRUE(samePixel(pixelAt(f, x, 7), 0xFF0000FF)) << x;
    EXPECT_TRUE(samePixel(pixelAt(f, x, 12), 0xFF000000)) << x;
  }
  // The crop keeps only the red half, so row 7 is empty here; red at alpha 0.5 over black is 0x80.
  EXPECT_TRUE(samePixel(pixelAt(f, 27, 2), 0xFF800000));
  EXPECT_TRUE(samePixel(pixelAt(f, 27, 7), 0xFF000000));
  EXPECT_TRUE(samePixel(pixelAt(f, 12, 2), 0xFF000000));
  // The bitmap and the shapes still refer to the disposed data. Drawing then leaves them out
  // quietly, while reading a pixel throws.
  data->dispose();
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 7, 2), 0xFF000000));
  EXPECT_TRUE(samePixel(pixelAt(f, 17, 2), 0xFF000000));
  EXPECT_THROW(data->getPixel32(0, 0), ArgumentError);
}

TEST(BitmapData, PixelsFiltersClonesAndDrawing) {
  BitmapData clear(4, 4);
  EXPECT_EQ(clear.getPixel32(0, 0), 0xFFFFFFFFu);  // white by default
  BitmapData glass(4, 4, true, 0x80FF0000);
  EXPECT_TRUE(samePixel(glass.getPixel32(1, 1), 0x80FF0000));
  // Reading beyond the edges gives 0 instead of throwing, unlike a wrong size at construction.
  EXPECT_EQ(glass.getPixel32(4, 0), 0u);
  EXPECT_EQ(glass.getPixel32(-1, 0), 0u);
  BitmapData opaque(4, 4, false, 0x00123456);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF123456u);
  EXPECT_THROW(BitmapData(0, 4), ArgumentError);
  EXPECT_THROW(BitmapData(4, BitmapData::kMaxSide + 1), ArgumentError);

  auto copy = glass.clone();
  glass.fillRect({0, 0, 2, 2}, 0xFF00FF00);
  EXPECT_TRUE(samePixel(copy->getPixel32(0, 0), 0x80FF0000));
  EXPECT_TRUE(samePixel(glass.getPixel32(0, 0), 0xFF00FF00));

  // Red into green on the lower-right quarter only.
  ColorMatrixFilter redToGreen({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0});
  // Reads the 2 x 2 block at (0, 0) of `copy`, which is still half-transparent red there, and
  // writes it at (2, 2). The matrix feeds red into green and keeps alpha, so 0x80FF0000 becomes
  // 0x8000FF00; pixel (2, 0) is outside the block and stays red.
  glass.applyFilter(*copy, {0, 0, 2, 2}, {2, 2}, redToGreen);
  EXPECT_TRUE(samePixel(glass.getPixel32(3, 3), 0x8000FF00));
  EXPECT_TRUE(samePixel(glass.getPixel32(2, 0), 0x80FF0000));

  // draw() leaves out the source's own transform, alpha and colour transform; its children keep theirs.
  auto source = std::make_shared<Sprite>();
  source->setX(100);
  source->setAlpha(0.1);
  auto child = box(0x0000FF, 0, 0, 2, 2);
  child->setX(1);
  source->addChild(child);
  BitmapData target(4, 4, true, 0);
  Matrix shift = Matrix::translation(1, 1);
  ColorTransform onlyGreen;
  onlyGreen.blueMultiplier = 0;
  onlyGreen.greenOffset = 255;
  // The child's own x of 1 plus the shift of 1 puts the box at x 2..4, y 1..3. Had the source's x
  // of 100 counted, nothing would land on the bitmap, and its alpha of 0.1 would leave the blue
  // faint.
  target.draw(*source, &shift, nullptr, true, "high");
  EXPECT_TRUE(samePixel(target.getPixel32(2, 1), 0xFF0000FF));
  EXPECT_EQ(target.getPixel32(1, 1), 0u);
  target.draw(*source, &shift, &onlyGreen);
  EXPECT_TRUE(samePixel(target.getPixel32(3, 2), 0xFF00FF00));
}

// Holds fillBitmapRect() to its longer form: clear(), beginBitmapFill(), drawRect() and endFill().
// Both shapes first get the same earlier drawing, so the one call has to drop fills, strokes, pen
// place and open paths just as clear() does. They are then compared by bounds, hits and pixels.
TEST(Render, ABitmapRectDrawnInOneCallMatchesTheFullSequenceWhateverWasDrawnBefore) {
  struct Case {
    const char* before;
    void (*draw)(Graphics&);
  };
  const Case cases[] = {
      {"nothing", [](Graphics&) {}},
      {"a stroked solid rectangle", [](Graphics& g) {
         g.lineStyle(3, 0x00FF00);
         g.beginFill(0x123456, 0.5);
         g.drawRect(5, 5, 20, 8);
         g.endFill();
       }},
      {"an earlier bitmap rectangle", [](Graphics& g) {
         g.fillBitmapRect(redBlue(), nullptr, true, 40, 10, 10, 5);
       }},
      {"a solid rectangle, stroking left on", [](Graphics& g) {
         g.beginFill(0xFFFFFF);
         g.drawRect(1, 1, 4, 4);
         g.endFill();
         g.lineStyle(2, 0xFF00FF);
       }},
      {"an open polygon", [](Graphics& g) {
         g.beginFill(0xFF0000);
         g.moveTo(0, 0);
         g.lineTo(50, 18);
         g.lineTo(0, 18);
       }},
  };
  Matrix m = Matrix::scaling(10, 10);
  m.translate(20, 0);
  auto bitmap = redBlue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    auto oneCall = std::make_shared<Shape>(), sequence = std::make_shared<Shape>();
    c.draw(oneCall->graphics());
    c.draw(sequence->graphics());
    // The rectangle spans x 2..52 but the bitmap only 20..40, so its edges are continued on both
    // sides.
    oneCall->graphics().fillBitmapRect(bitmap, &m, false, 2, 1, 50, 10);
    Graphics& g = sequence->graphics();
    g.clear();
    g.beginBitmapFill(bitmap, &m, false, false);
    g.drawRect(2, 1, 50, 10);
    g.endFill();
    for (const auto& s : {oneCall, sequence}) {  // what follows starts from the same pen and style
      // A pen left at the earlier drawing's last point would give another line, and with it other
      // bounds and pixels.
      s->graphics().lineStyle(2, 0x00FF00);
      s->graphics().lineTo(30, 18);
    }
    for (bool strokes : {false, true}) {
      Rectangle a, b;
      EXPECT_EQ(oneCall->graphics().bounds(strokes, a), sequence->graphics().bounds(strokes, b));
      EXPECT_EQ(a, b);
    }
    // The first two points are inside the rectangle, x 2..52, y 1..11, and the last two outside
    // it.
    for (const auto& [x, y] : {std::pair{3.0, 2.0}, {45.0, 8.0}, {60.0, 5.0}, {10.0, 15.0}})
      EXPECT_EQ(oneCall->graphics().hit(x, y), sequence->graphics().hit(x, y)) << x << "," << y;
    std::vector<std::uint32_t> pixels[2];
    for (int i = 0; i < 2; ++i) {
      auto stage = std::make_shared<Stage>(60, 20);
      stage->addChild(i == 0 ? oneCall : sequence);
      cairo_surface_t* f = stage->render();
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) pixels[i].push_back(pixelAt(f, x, y));
    }
    EXPECT_EQ(pixels[0], pixels[1]);
  }
}
