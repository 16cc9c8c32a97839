/*
 * Checks the GPU layer from textures up to its place beneath the display list. The drawing tests
 * render one picture through the cairo display list, keep its pixels, then draw the same picture
 * through the GPU layer over the same background and compare. The tree, texture and touch tests
 * check exact values, worked out from known sizes and positions. Tests that call drawOverFrame
 * must mark the cairo surface dirty before they read it again.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "PixelProbe.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/ColorMatrixFilter.h"
#include "runtime/Errors.h"
#include "runtime/Stage.h"
#include "runtime/gpu/GpuCanvas.h"
#include "runtime/gpu/GpuColorMatrixFilter.h"
#include "runtime/gpu/GpuImage.h"
#include "runtime/gpu/GpuPainter.h"
#include "runtime/gpu/GpuSprite.h"
#include "runtime/gpu/GpuStage.h"
#include "runtime/gpu/GpuTexture.h"
#include "runtime/gpu/GpuTextureAtlas.h"
#include "runtime/gpu/GpuTouchEvent.h"

using namespace runtime;

namespace {

// A 40 x 30 bitmap in four quarters: red, green / blue, half-transparent white.
std::shared_ptr<BitmapData> quarters() {
  // The quarters meet at x = 20 and y = 15. Probe points in the tests below rely on this, for
  // example (5, 5) for red and (30, 20) for half-transparent white.
  auto b = std::make_shared<BitmapData>(40, 30, true, 0);
  b->fillRect({0, 0, 20, 15}, 0xFFFF0000);
  b->fillRect({20, 0, 20, 15}, 0xFF00FF00);
  b->fillRect({0, 15, 20, 15}, 0xFF0000FF);
  b->fillRect({20, 15, 20, 15}, 0x80FFFFFF);
  return b;
}

// Degrees are what the display list takes; compare converts them for the GPU image.
struct Placement {
  const char* what;
  double x, y, scaleX, scaleY, degrees, alpha;
};

// The same picture through the display list (cairo) and through the GPU layer (software
// renderer) over the same background: the share of pixels that differ by more than 2.
struct Comparison {
  // A share from 0 to 1 over the whole frame, while probesOff lists the chosen points that failed,
  // so a small but wrong area is still caught.
  double mismatched = 0;
  std::vector<std::pair<int, int>> probesOff;
};

// Both pictures use one Stage, so the background under the GPU image comes from the same renderer
// as in the reference. The stage size of 120 x 100 is repeated in the loops, the row index and the
// divisor below; change them together.
Comparison compare(const Placement& p, const std::vector<std::pair<int, int>>& probes) {
  auto bitmap = quarters();
  auto stage = std::make_shared<Stage>(120, 100);
  stage->setColor(0x203040);
  auto b = std::make_shared<Bitmap>(bitmap);
  b->setX(p.x);
  b->setY(p.y);
  b->setScaleX(p.scaleX);
  b->setScaleY(p.scaleY);
  b->setRotation(p.degrees);
  b->setAlpha(p.alpha);
  stage->addChild(b);
  cairo_surface_t* frame = stage->render();
  // The pixels are copied out now because the stage renders again before the comparison, and the
  // frame must not be relied on to keep the first picture.
  std::vector<std::uint32_t> want;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x) want.push_back(pixelAt(frame, x, y));

  // With the bitmap taken off, the second render holds the background alone. Left in place, it
  // would lie under the GPU image and hide pixels the GPU layer fails to draw.
  stage->removeChild(b.get());
  frame = stage->render();
  GpuStage gpu(120, 100);
  auto image = std::make_shared<GpuImage>(GpuTexture::fromBitmapData(*bitmap));
  image->setSmoothing(false);
  image->setX(p.x);
  image->setY(p.y);
  image->setScaleX(p.scaleX);
  image->setScaleY(p.scaleY);
  // The GPU layer measures rotation in radians: 30 degrees is about 0.524.
  image->setRotation(p.degrees * M_PI / 180);
  image->setAlpha(p.alpha);
  gpu.addChild(image);
  gpu.drawOverFrame(frame);
  // The pixels were changed without cairo's drawing calls, and cairo requires this call before it
  // uses the surface again.
  cairo_surface_mark_dirty(frame);

  Comparison c;
  int off = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x)
      if (!samePixel(pixelAt(frame, x, y), want[static_cast<std::size_t>(y * 120 + x)])) ++off;
  // 12000 is 120 x 100, so 60 differing pixels give 0.005.
  c.mismatched = off / 12000.0;
  for (auto [x, y] : probes)
    if (!samePixel(pixelAt(frame, x, y), want[static_cast<std::size_t>(y * 120 + x)])) c.probesOff.push_back({x, y});
  return c;
}

// The bitmap is gone once this returns, so the image depends on the texture holding its own copy
// of the pixels. Each call also makes a new texture, which matters where batches are counted.
std::shared_ptr<GpuImage> solidImage(std::uint32_t argb, int w, int h) {
  BitmapData b(w, h, true, argb);
  return std::make_shared<GpuImage>(GpuTexture::fromBitmapData(b));
}

}  // namespace

// ------------------------------------------------------------------ textures and atlases

TEST(GpuTexture, CopiesBitmapPixelsWithScaleRegionsAndReupload) {
  auto bitmap = quarters();
  auto t = GpuTexture::fromBitmapData(*bitmap, 2);
  // With scale 2, the 40 pixels across are 20 points. Sizes and regions are in points, while
  // getPixel32 and the native size are in pixels.
  EXPECT_DOUBLE_EQ(t->width(), 20);  // points: px / scale
  EXPECT_DOUBLE_EQ(t->nativeHeight(), 30);
  EXPECT_EQ(t->getPixel32(25, 5), 0xFF00FF00u);
  EXPECT_TRUE(samePixel(t->getPixel32(25, 20), 0x80FFFFFF));  // straight alpha, not premultiplied

  // Times the scale of 2, the region is 20 x 15 pixels starting at (20, 0).
  auto part = GpuTexture::fromTexture(t, {10, 0, 10, 7.5});  // the green quarter, in points
  EXPECT_EQ(part->getPixel32(0, 0), 0xFF00FF00u);
  // The part's far corner is pixel (40, 15) of a 40 x 30 root, which gives 40/40 = 1 and 15/30 =
  // 0.5.
  Point uv = part->rootTexCoords(1, 1);
  EXPECT_DOUBLE_EQ(uv.x, 1);
  EXPECT_DOUBLE_EQ(uv.y, 0.5);

  BitmapData blue(40, 30, true, 0xFF0000FF);
  // The upload must have the root's size of 40 x 30, even when it is called on a 20 x 15 part.
  part->uploadBitmapData(blue);  // the root's pixels; every part shows them
  EXPECT_EQ(t->getPixel32(0, 0), 0xFF0000FFu);
  EXPECT_EQ(part->getPixel32(0, 0), 0xFF0000FFu);

  BitmapData small(4, 4);
  EXPECT_THROW(t->uploadBitmapData(small), ArgumentError);
  // This region ends at 15 + 10 = 25 points, past the texture's width of 20.
  EXPECT_THROW(GpuTexture::fromTexture(t, {15, 0, 10, 5}), ArgumentError);
  EXPECT_THROW(GpuTexture::fromBitmapData(*bitmap, 0), ArgumentError);
  bitmap->dispose();
  // A disposed bitmap has no pixels left to copy, so it is refused with an exception and not
  // turned into an empty texture.
  EXPECT_THROW(GpuTexture::fromBitmapData(*bitmap), ArgumentError);
}

TEST(GpuTextureAtlas, NamedRegionsWithPivotsFoundByNameAndPrefix) {
  // Region and pivot numbers in the XML are pixels; the atlas divides them by the texture's scale.
  // So a width of 20 becomes 10 points, and the pivot (4, 6) becomes (2, 3).
  auto t = GpuTexture::fromBitmapData(*quarters(), 2);
  auto atlas = GpuTextureAtlas::fromText(t,
                                         "<TextureAtlas>"
                                         "<SubTexture name=\"Walk01\" x=\"20\" y=\"0\" width=\"20\" height=\"15\" "
                                         "pivotX=\"4\" pivotY=\"6\"/>"
                                         "<SubTexture name=\"Walk00\" x=\"0\" y=\"0\" width=\"20\" height=\"15\"/>"
                                         "<SubTexture name=\"Run\" x=\"0\" y=\"16\" width=\"8\" height=\"8\"/>"
                                         "</TextureAtlas>");
  auto walk1 = atlas->getTexture("Walk01");
  ASSERT_TRUE(walk1);
  EXPECT_DOUBLE_EQ(walk1->width(), 10);  // px / scale
  EXPECT_TRUE(walk1->hasPivot());
  EXPECT_DOUBLE_EQ(walk1->pivot().x, 2);
  EXPECT_EQ(walk1->getPixel32(0, 0), 0xFF00FF00u);
  EXPECT_FALSE(atlas->getTexture("Walk00")->hasPivot());
  // getTexture needs the full name; a prefix alone finds nothing.
  EXPECT_EQ(atlas->getTexture("Walk"), nullptr);
  // Names come back sorted, although the XML lists Walk01 before Walk00. Animation frames taken by
  // prefix depend on that.
  EXPECT_EQ(atlas->getNames("Walk"), (std::vector<std::string>{"Walk00", "Walk01"}));
  EXPECT_EQ(atlas->getTextures().size(), 3u);

  // An image of a texture with a pivot takes it.
  GpuImage image(walk1);
  EXPECT_DOUBLE_EQ(image.pivotX(), 2);
  EXPECT_DOUBLE_EQ(image.pivotY(), 3);

  struct Case {
    const char* xml;
    const char* want;
  };
  // Each bad atlas must fail with a message that names its own fault. The region that starts at x
  // = 30 and is 20 wide ends at 50, past the 40 pixels of the texture, so it is checked in pixels.
  for (const Case& c : {
           Case{"<Atlas/>", "must be a <TextureAtlas> element"},
           Case{"<TextureAtlas><SubTexture x=\"0\" y=\"0\" width=\"2\" height=\"2\"/></TextureAtlas>",
                "attribute name is missing"},
           Case{"<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"wide\" height=\"2\"/></TextureAtlas>",
                "attribute width is not a number"},
           Case{"<TextureAtlas><SubTexture name=\"a\" x=\"30\" y=\"0\" width=\"20\" height=\"2\"/></TextureAtlas>",
                "outside the texture"},
           Case{"<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"2\" height=\"2\" frameX=\"-1\"/>"
                "</TextureAtlas>",
                "not supported"},
           Case{"<TextureAtlas><Region/></TextureAtlas>", "only <SubTexture> elements"},
       }) {
    try {
      GpuTextureAtlas::fromText(t, c.xml);
      ADD_FAILURE() << c.xml;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.want), std::string::npos) << e.what();
    }
  }
}

// ------------------------------------------------------------------ display tree

TEST(GpuDisplayTree, ChildListOperationsAndStageNotices) {
  auto stage = std::make_shared<GpuStage>(100, 100);
  auto box = std::make_shared<GpuSprite>();
  auto a = std::make_shared<GpuQuad>(10, 10), b = std::make_shared<GpuQuad>(10, 10);
  std::vector<std::string> log;
  // The name is copied into the closure because the string passed in may be a temporary; the log
  // is shared by reference.
  auto listen = [&](GpuDisplayObject& o, const std::string& name) {
    for (const char* type : {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE})
      o.addEventListener(type, EventListener::closure([&log, name](Event& e) { log.push_back(name + " " + e.type()); }));
  };
  listen(*box, "box");
  listen(*a, "a");
  box->addChild(a);
  box->addChildAt(b, 0);
  EXPECT_EQ(box->getChildIndex(b.get()), 0);
  EXPECT_THROW(box->addChildAt(b, 5), RangeError);
  EXPECT_THROW(box->getChildIndex(stage.get()), ArgumentError);
  // box is not on a stage yet, so adding children to it sends no notice.
  EXPECT_TRUE(log.empty());
  stage->addChild(box);
  // One add tells the whole branch, parent first. b was given no listeners and leaves no trace.
  EXPECT_EQ(log, (std::vector<std::string>{"box addedToStage", "a addedToStage"}));
  EXPECT_EQ(a->stage(), stage.get());
  // The children were b, a. This makes them a, b, without a second entry for b, and the
  // setChildIndex below puts b first again.
  box->addChild(b);  // already a child: moves to the top
  EXPECT_EQ(box->getChildAt(1), b);
  box->setChildIndex(b.get(), 0);
  EXPECT_EQ(box->getChildAt(0), b);
  EXPECT_THROW(box->removeChildAt(2), RangeError);
  try {
    box->getChildAt(7);
  } catch (const RangeError& e) {
    EXPECT_STREQ(e.what(), "Invalid child index");
  }

  log.clear();
  // The order inside matters: the removal notice goes out while the listeners still exist, and the
  // disposal then drops them.
  box->removeChild(a.get(), true);  // disposed once removed: its listeners are gone
  EXPECT_EQ(log, (std::vector<std::string>{"a removedFromStage"}));
  EXPECT_TRUE(a->isDisposed());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(a->stage(), nullptr);
  // A disposed object can still be added to a parent; it just has no listeners left, so the log
  // keeps its one line.
  stage->addChild(a);
  EXPECT_EQ(log.size(), 1u);
  // An object inside itself would make a loop in the tree, and a stage must stay the root, so both
  // are refused.
  EXPECT_THROW(box->addChild(box), ArgumentError);
  a->removeFromParent();
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_THROW(box->addChild(stage), ArgumentError);
}

TEST(GpuDisplayTree, TransformsWithPivotScaleSkewAndRotation) {
  auto stage = std::make_shared<GpuStage>(200, 200);
  auto box = std::make_shared<GpuSprite>();
  box->setX(100);
  box->setY(50);
  // A quarter turn clockwise on screen: a step along x inside box is a step down on the stage.
  box->setRotation(M_PI / 2);
  auto quad = std::make_shared<GpuQuad>(20, 10);
  quad->setPivotX(10);
  quad->setPivotY(5);
  quad->setScaleX(2);
  box->addChild(quad);
  stage->addChild(box);

  // The pivot sits at the parent's origin; x runs down the screen after the quarter turn.
  Point centre = quad->localToGlobal({10, 5});
  EXPECT_NEAR(centre.x, 100, 1e-9);
  EXPECT_NEAR(centre.y, 50, 1e-9);
  // Worked through: (20, 5) is 10 right of the pivot, scale 2 makes that 20, the turn points it
  // down, and box adds (100, 50), giving (100, 70).
  Point right = quad->localToGlobal({20, 5});
  EXPECT_NEAR(right.x, 100, 1e-9);
  EXPECT_NEAR(right.y, 70, 1e-9);
  // In box the quad spans x from -20 to 20 and y from -5 to 5. After the turn these swap, so on
  // the stage it runs from 95 to 105 across and from 30 to 70 down.
  Rectangle inStage = quad->getBounds(stage.get());
  EXPECT_NEAR(inStage.x, 95, 1e-9);
  EXPECT_NEAR(inStage.width, 10, 1e-9);
  EXPECT_NEAR(inStage.height, 40, 1e-9);
  EXPECT_NEAR(quad->width(), 40, 1e-9);  // in the parent's space
  // Setting a width changes the scale, not the quad's own size: 40 wide at scale 2 becomes 20 wide
  // at scale 1.
  quad->setWidth(20);
  EXPECT_NEAR(quad->scaleX(), 1, 1e-9);
  // The inverse path: 20 along x in box, divided by scale 1, plus the pivot's 10, gives 30. That
  // lies outside the quad, which is fine for a conversion.
  Point back = quad->globalToLocal({100, 70});  // 20 px down from the pivot, now at scale 1
  EXPECT_NEAR(back.x, 30, 1e-9);

  // Skew turns the axes apart: skewX moves the y axis, skewY the x axis.
  GpuQuad skewed(10, 10);
  // For 30 degrees the y axis becomes (-sin, cos), that is (-0.5, 0.866), while the x axis stays
  // as it was.
  skewed.setSkewX(M_PI / 6);
  const Matrix& m = skewed.transformationMatrix();
  EXPECT_NEAR(m.a, 1, 1e-12);
  EXPECT_NEAR(m.c, -0.5, 1e-12);
  EXPECT_NEAR(m.d, std::cos(M_PI / 6), 1e-12);
  skewed.setRotation(3 * M_PI);  // kept in -pi..pi
  // Three half turns equal one, and pi and -pi are the same direction, so either sign is accepted.
  EXPECT_NEAR(std::fabs(skewed.rotation()), M_PI, 1e-12);
}

// ------------------------------------------------------------------ drawing

TEST(GpuPainter, DrawsLikeTheDisplayListOnTheSoftwareRenderer) {
  struct Case {
    Placement p;
    std::vector<std::pair<int, int>> probes;  // inside the quarters, away from their edges
  };
  // The probes are stage positions and must move with the placement. Mirrored at x = 80, for
  // instance, the bitmap covers 40 to 80, so the probe at 75 falls 5 pixels into the red quarter.
  const std::vector<Case> cases = {
      {{"in place", 10, 20, 1, 1, 0, 1}, {{15, 25}, {45, 25}, {15, 45}, {45, 45}}},
      {{"off the pixel grid", 10.4, 20.3, 1, 1, 0, 1}, {{15, 25}, {45, 40}}},
      {{"scaled", 20, 10, 2, 2, 0, 1}, {{30, 20}, {70, 20}, {30, 50}, {70, 60}}},
      {{"turned", 60, 20, 1, 1, 30, 1}, {{62, 26}, {58, 40}}},
      {{"half transparent", 30, 30, 1, 1, 0, 0.5}, {{35, 35}, {55, 50}}},
      {{"mirrored", 80, 20, -1, 1, 0, 1}, {{75, 25}, {50, 40}}},
  };
  for (const Case& c : cases) {
    Comparison r = compare(c.p, c.probes);
    EXPECT_LT(r.mismatched, 0.01) << c.p.what;  // edges that fall on a pixel boundary may round apart
    EXPECT_TRUE(r.probesOff.empty()) << c.p.what << ": " << r.probesOff.size() << " probes differ";
  }
}

TEST(GpuPainter, FiltersColourTheObjectAsTheDisplayListDoes) {
  // Four rows of five: red, green, blue and alpha, each with four factors and an offset on the 0
  // to 255 scale. For pure red this gives a red of 0.3 x 255 + 10 = 86.5 and an alpha of 0.8 x 255
  // = 204.
  const std::array<double, 20> matrix{0.3, 0.6, 0.1, 0, 10, 0.2, 0.5, 0.3, 0, -20, 0.9, 0, 0, 0, 30, 0, 0, 0, 0.8, 0};
  auto bitmap = quarters();
  auto stage = std::make_shared<Stage>(60, 40);
  auto b = std::make_shared<Bitmap>(bitmap);
  b->setFilters({ColorMatrixFilter(matrix)});
  stage->addChild(b);
  cairo_surface_t* frame = stage->render();
  std::vector<std::uint32_t> want;
  // One point in each quarter. The loop at the end must visit the same points in the same order,
  // because it finds the expected pixel by a running index.
  for (auto [x, y] : {std::pair{5, 5}, {30, 5}, {5, 20}, {30, 20}}) want.push_back(pixelAt(frame, x, y));

  stage->removeChild(b.get());
  frame = stage->render();
  GpuStage gpu(60, 40);
  auto holder = std::make_shared<GpuSprite>();  // a container's filter colours its children
  holder->addChild(std::make_shared<GpuImage>(GpuTexture::fromBitmapData(*bitmap)));
  holder->setFilter(std::make_shared<GpuColorMatrixFilter>(matrix));
  gpu.addChild(holder);
  gpu.drawOverFrame(frame);
  cairo_surface_mark_dirty(frame);
  int i = 0;
  for (auto [x, y] : {std::pair{5, 5}, {30, 5}, {5, 20}, {30, 20}})
    EXPECT_TRUE(samePixel(pixelAt(frame, x, y), want[static_cast<std::size_t>(i++)])) << x << "," << y;
}

TEST(GpuPainter, ColourAdjustmentsAndBatching) {
  GpuColorMatrixFilter f;
  f.adjustBrightness(0.1);  // +25.5
  // 0x10 is 16, and 16 + 25.5 = 41.5, which rounds to 0x2A. The tolerance of 1 allows for rounding
  // either way.
  EXPECT_TRUE(samePixel(f.apply(0xFF102030), 0xFF2A3A4A, 1));
  // Adjustments add up in one filter, so it is reset before the next check.
  f.reset();
  f.adjustSaturation(-1);  // grey by luminance
  std::uint32_t grey = f.apply(0xFFFF0000);
  EXPECT_EQ((grey >> 16) & 0xFF, (grey >> 8) & 0xFF);
  // Red counts for about 0.299 of the luminance, and 255 x 0.299 is about 76. All three channels
  // must end up there.
  EXPECT_NEAR(static_cast<int>(grey & 0xFF), 76, 1);
  f.reset();
  f.adjustHue(1);  // half a turn and back is no change
  f.adjustHue(-1);
  EXPECT_TRUE(samePixel(f.apply(0xFF336699), 0xFF336699, 1));
  f.reset();
  f.adjustContrast(1);  // doubled about the middle
  // Contrast 1 doubles the distance from 127.5: 0x60 is 96, and 2 x 96 - 127.5 = 64.5, about 0x40.
  // 0x80 lies almost at the middle and hardly moves.
  EXPECT_TRUE(samePixel(f.apply(0xFF608090), 0xFF4080A0, 1));

  // Turned quads of one texture go out as one batch of triangles; another texture starts the
  // next. (Upright ones go as copies on the software renderer, one call each.)
  GpuCanvas canvas(200, 80);
  GpuStage gpu(200, 80);
  auto texture = GpuTexture::fromBitmapData(BitmapData(20, 20, true, 0xFFFFFFFF));
  for (int i = 0; i < 5; ++i) {
    auto img = std::make_shared<GpuImage>(texture);
    img->setX(i * 35 + 10);
    img->setY(5);
    img->setRotation(0.3);
    gpu.addChild(img);
  }
  // It has its own texture, so it cannot join the batch of the five, and it sits exactly over the
  // first of them to test the drawing order.
  auto last = solidImage(0xFF00FF00, 20, 20);
  last->setRotation(0.3);
  last->setX(10);
  last->setY(5);
  gpu.addChild(last);
  auto upright = solidImage(0xFFFF0000, 20, 20);
  upright->setY(50);
  gpu.addChild(upright);
  GpuPainter painter(canvas);
  painter.renderObject(gpu, {}, 1);
  // Flush before reading the count or the pixels, so that quads still waiting in a batch are drawn
  // and counted.
  painter.flush();
  // One batch for the five white quads, one for the green quad, and one copy for the upright red
  // one.
  EXPECT_EQ(painter.drawCalls(), 3);
  EXPECT_EQ(canvas.getPixel32(50, 18), 0xFFFFFFFFu);
  EXPECT_EQ(canvas.getPixel32(13, 18), 0xFF00FF00u);  // drawn last, on top
  EXPECT_EQ(canvas.getPixel32(10, 60), 0xFFFF0000u);
}

TEST(GpuPainter, DisposedTexturesNullTexturesAndHiddenObjectsDrawNothing) {
  GpuStage gpu(20, 20);
  auto texture = GpuTexture::fromBitmapData(BitmapData(10, 10, true, 0xFFFF0000));
  auto img = std::make_shared<GpuImage>(texture);
  gpu.addChild(img);
  // An image without a texture is allowed; it has no size, and rendering must pass over it without
  // failing.
  auto none = std::make_shared<GpuImage>(nullptr);
  EXPECT_DOUBLE_EQ(none->width(), 0);
  gpu.addChild(none);
  {
    GpuCanvas canvas(20, 20);
    gpu.render(canvas);
    EXPECT_EQ(canvas.getPixel32(5, 5), 0xFFFF0000u);
  }
  img->setVisible(false);
  {
    // A new canvas for each render, so that red left from the render before cannot be mistaken for
    // this one's result.
    GpuCanvas canvas(20, 20);
    gpu.render(canvas);
    EXPECT_EQ(canvas.getPixel32(5, 5), 0u);
  }
  img->setVisible(true);
  // The image still holds the texture object after this, so the painter has to notice that the
  // pixels are gone.
  texture->dispose();
  GpuCanvas canvas(20, 20);
  gpu.render(canvas);
  EXPECT_EQ(canvas.getPixel32(5, 5), 0u);
}

// ------------------------------------------------------------------ touches

TEST(GpuTouch, TouchGroupsTakeTouchesOnTheirChildrenAsOnePiece) {
  auto stage = std::make_shared<GpuStage>(200, 100);
  auto button = std::make_shared<GpuSprite>();
  button->setX(50);
  auto back = solidImage(0xFF808080, 40, 20), top = solidImage(0xFFFFFFFF, 20, 10);
  button->addChild(back);
  button->addChild(top);
  stage->addChild(button);

  // target is a raw pointer, used only for comparing; the objects stay alive through the shared
  // pointers held by the test.
  struct Seen {
    GpuDisplayObject* target;
    std::string phase;
    Point local;
  };
  std::vector<Seen> seen;
  button->addEventListener(GpuTouchEvent::TOUCH, EventListener::closure([&](Event& e) {
                             auto& te = static_cast<GpuTouchEvent&>(e);
                             // getTouch also finds touches on the button's children, and it can
                             // return null when the event holds none for this object.
                             const GpuTouch* t = te.getTouch(button.get());
                             if (!t) return;
                             seen.push_back({t->target.lock().get(), t->phase, t->getLocation(button.get())});
                           }));

  // The button starts at x = 50, so (55, 5) is (5, 5) inside it, within the 20 x 10 top image.
  stage->touchBegin(7, 55, 5);  // on the top part: bubbles up to the button
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, top.get());
  // Switched on while touch 7 is still down. The change affects where later touches land, not the
  // one in progress.
  button->setTouchGroup(true);
  stage->touchMove(7, 60, 6);  // a touch keeps the target it began on
  stage->touchEnd(7, 60, 6);
  // Inside the button this is (35, 15), on the back image but beyond the top one. As a group, the
  // button itself is reported as target, with local x = 85 - 50 = 35.
  stage->touchBegin(8, 85, 15);  // now the group is the target
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1].phase, GpuTouchPhase::MOVED);
  EXPECT_EQ(seen[2].phase, GpuTouchPhase::ENDED);
  EXPECT_EQ(seen[3].target, button.get());
  EXPECT_EQ(seen[3].phase, GpuTouchPhase::BEGAN);
  EXPECT_NEAR(seen[3].local.x, 35, 1e-9);

  // Untouchable: the touch goes to what lies beneath (the stage).
  button->setTouchable(false);
  GpuDisplayObject* target = nullptr;
  stage->addEventListener(GpuTouchEvent::TOUCH, EventListener::closure([&](Event& e) {
                            auto& te = static_cast<GpuTouchEvent&>(e);
                            // Touch 8 was never ended, so the last touch in the event is read,
                            // where the new touch 9 is expected.
                            if (!te.touches.empty()) target = te.touches.back().target.lock().get();
                          }));
  stage->touchBegin(9, 60, 5);
  EXPECT_EQ(target, stage.get());
  // The button and its listener are left out entirely: still the four events from before.
  EXPECT_EQ(seen.size(), 4u);
}

TEST(GpuTouch, TheMouseIsTouchZeroAndHovers) {
  auto stage = std::make_shared<GpuStage>(100, 100);
  auto a = solidImage(0xFFFF0000, 20, 20);
  stage->addChild(a);
  std::vector<std::string> phases;
  a->addEventListener(GpuTouchEvent::TOUCH, EventListener::closure([&](Event& e) {
                        const GpuTouch* t = static_cast<GpuTouchEvent&>(e).getTouch(a.get());
                        // A null touch means the pointer has left the image, which is logged as
                        // "out".
                        phases.push_back(t ? t->phase + " " + std::to_string(t->id) : "out");
                      }));
  stage->pointerMove(5, 5);
  stage->pointerButton(true, 5, 5);
  stage->pointerMove(8, 8);
  stage->pointerButton(false, 8, 8);
  stage->pointerMove(50, 50);  // leaves: one last event without its touch
  // A further move outside sends the image nothing, so "out" appears once.
  stage->pointerMove(51, 50);
  EXPECT_EQ(phases, (std::vector<std::string>{"hover 0", "began 0", "moved 0", "ended 0", "out"}));
}

// ------------------------------------------------------------------ beneath the display list

TEST(GpuStage, DrawnBeneathTheDisplayListAndFedItsInput) {
  auto stage = std::make_shared<Stage>(100, 80);
  stage->setColor(0x0000FF);
  // start makes this stage the current one and hooks it into the display stage as its overlay.
  // Both are undone by stop at the end, so a later test does not find a stage left over from this
  // one.
  auto gpu = GpuStage::start(*stage);
  EXPECT_EQ(GpuStage::current(), gpu.get());
  EXPECT_EQ(stage->overlay(), gpu.get());
  auto img = solidImage(0xFFFF0000, 10, 10);
  img->setX(20);
  gpu->addChild(img);
  int touches = 0;
  img->addEventListener(GpuTouchEvent::TOUCH, EventListener::closure([&](Event&) { ++touches; }));
  // The touch is given to the display stage, which passes it on. It hits the image, which covers x
  // from 20 to 30 and y from 0 to 10, and begin and end arrive as two events.
  stage->touchBegin(1, 25, 5);
  stage->touchEnd(1, 25, 5);
  EXPECT_EQ(touches, 2);

  // A half-transparent display-list picture over the right half of the GPU image and below it.
  auto cover = std::make_shared<BitmapData>(5, 20, true, 0x8000FF00);
  auto coverBitmap = std::make_shared<Bitmap>(cover);
  coverBitmap->setX(25);
  stage->addChild(coverBitmap);

  std::string png = ::testing::TempDir() + "gpu_overlay.png", error;
  // The screenshot is used because it holds the layers put together: stage colour, then GPU image,
  // then display list. Reading the file back checks that order.
  ASSERT_TRUE(stage->saveScreenshot(png, error)) << error;
  cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
  EXPECT_TRUE(samePixel(pixelAt(shot, 22, 5), 0xFFFF0000));  // the GPU image over the stage colour
  // Alpha 0x80 is about half: green 128 from the cover and red 127 left from the image.
  EXPECT_TRUE(samePixel(pixelAt(shot, 27, 5), 0xFF7F8000));  // the display list blended over it
  EXPECT_TRUE(samePixel(pixelAt(shot, 5, 5), 0xFF0000FF));   // the stage colour
  // y = 15 is below the 10-pixel image but still under the 20-pixel cover, so blue shows through
  // here instead of red.
  EXPECT_TRUE(samePixel(pixelAt(shot, 27, 15), 0xFF00807F));  // and over the stage colour
  cairo_surface_destroy(shot);
  std::remove(png.c_str());

  GpuStage::stop();
  EXPECT_EQ(GpuStage::current(), nullptr);
  EXPECT_EQ(stage->overlay(), nullptr);
}
