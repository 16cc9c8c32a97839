/*
 * Exercises clips made from SVG art: loading, frame playback, bounds, hit tests and rendering. The
 * fixture points the asset root at the test files, from which VectorClip::create and
 * ArtSymbol::load take the symbols they are given by name; the inline cases hand their source to
 * ArtSymbol::parse instead. A parsed symbol is shared, while each clip has its own parts, position
 * and current frame. The drawing tests put a clip on a small Stage and probe single pixels after
 * each change.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>

#include "PixelProbe.h"
#include "runtime/AssetPaths.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Errors.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/VectorClip.h"

using namespace runtime;

namespace {

class VectorClipTest : public ::testing::Test {
 protected:
  // The root is set through a static call and would outlast the test, so TearDown replaces it
  // again.
  void SetUp() override { AssetPaths::setRootForTests(RQ_FIXTURES_DIR); }
  void TearDown() override { AssetPaths::setRootForTests({}); }
};

void expectRect(const Rectangle& r, double x, double y, double w, double h, double tol = 0.01) {
  EXPECT_NEAR(r.x, x, tol);
  EXPECT_NEAR(r.y, y, tol);
  EXPECT_NEAR(r.width, w, tol);
  EXPECT_NEAR(r.height, h, tol);
}

// Gives the message of the Error thrown by create, or an empty string if nothing was thrown.
// Searching that empty string finds nothing, so a symbol that loads unexpectedly fails the checks
// that use this. Exceptions of other types go on to the test framework.
std::string errorOf(const std::string& name) {
  try {
    VectorClip::create(name);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST_F(VectorClipTest, FramesChildrenAndPlayback) {
  auto clip = VectorClip::create("TestFrames");
  EXPECT_EQ(clip->totalFrames(), 3);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_FALSE(clip->isPlaying());
  ASSERT_EQ(clip->numChildren(), 2);
  auto knob = clip->getChildByName("knob");
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(clip->getChildIndex(knob.get()), 1);
  EXPECT_DOUBLE_EQ(knob->x(), 20);  // its own transform

  clip->gotoAndStop(3);
  ASSERT_EQ(clip->numChildren(), 2);
  EXPECT_FALSE(clip->getChildAt(1)->visible());  // display="none" in the file
  // Frame numbers start at 1 and are clamped to the range: of three frames, 99 gives the last and
  // 0 the first.
  clip->gotoAndStop(99);
  EXPECT_EQ(clip->currentFrame(), 3);
  clip->gotoAndStop(0);
  EXPECT_EQ(clip->currentFrame(), 1);

  // Each frame keeps its own children; code-added children stay on top.
  auto extra = std::make_shared<Sprite>();
  // Added while frame 1 is showing, but it belongs to the clip and not to that frame, so it stays
  // when the frame changes.
  clip->addChild(extra);
  knob->setScaleX(3);
  clip->gotoAndPlay(2);
  // Frame 2 brings one part of its own; with the added sprite that makes two, and the sprite sits
  // above the part at index 1.
  EXPECT_EQ(clip->numChildren(), 2);
  EXPECT_EQ(clip->getChildAt(1), extra);
  // Each broadcast moves a playing clip on by one frame, here from 2 to 3 and then to 1. The clip
  // needs no stage for this.
  EventDispatcher::broadcastEnterFrame();
  EXPECT_EQ(clip->currentFrame(), 3);
  EventDispatcher::broadcastEnterFrame();
  EXPECT_EQ(clip->currentFrame(), 1);  // wraps
  // Coming back to frame 1 shows the same knob object with the scale it was given before, so a
  // frame's parts are kept and not built again.
  EXPECT_EQ(clip->getChildAt(1), knob);
  EXPECT_DOUBLE_EQ(knob->scaleX(), 3);
  clip->stop();
  EventDispatcher::broadcastEnterFrame();
  EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(VectorClipTest, BoundsWithAndWithoutStrokesAroundTheRegistrationPoint) {
  auto clip = VectorClip::create("TestFrames");
  expectRect(clip->getRect(clip.get()), -40, -10, 65, 20);
  clip->gotoAndStop(2);
  expectRect(clip->getRect(clip.get()), -10, -10, 20, 20);
  // The bounds with strokes are 2 px larger on each side than the 20 x 20 rectangle without them,
  // hence -12 and 24.
  expectRect(clip->getBounds(clip.get()), -12, -12, 24, 24);
  // frameBounds measures the frame it is given, whichever one is showing: the clip stands on frame
  // 2 while frame 1 is measured next. The flag chooses whether strokes count.
  expectRect(clip->frameBounds(2, true), -12, -12, 24, 24);
  expectRect(clip->frameBounds(1, false), -40, -10, 65, 20);

  auto single = VectorClip::create("TestSingle");
  EXPECT_EQ(single->totalFrames(), 1);
  ASSERT_EQ(single->numChildren(), 3);  // the title is not drawn, so not a child
  auto scaled = single->getChildAt(1);
  EXPECT_DOUBLE_EQ(scaled->scaleX(), 2);
  expectRect(scaled->getRect(scaled.get()), 0, 0, 5, 4);
  expectRect(single->getRect(single.get()), -20, -10, 40, 23);
  // The part is 5 x 4 in its own space. Its width becomes 5 * 0.5 = 2.5, while the height stays 4
  // * 2 = 8 because scaleY is untouched.
  scaled->setScaleX(0.5);  // about the part's own origin (10, 5)
  expectRect(scaled->getRect(single.get()), 10, 5, 2.5, 8);
}

TEST_F(VectorClipTest, DrawnAtTheRegistrationPointAndHitByShape) {
  auto stage = std::make_shared<Stage>(100, 40);
  auto clip = VectorClip::create("TestFrames");
  clip->setX(50);
  clip->setY(20);
  stage->addChild(clip);
  cairo_surface_t* f = stage->render();
  // Stage points are the clip's position plus a point in the clip: the knob at x = 20 shows at 50
  // + 20 = 70, and x = 25 on the stage is -25 in the clip. The registration point itself, (50,
  // 20), is bare in frame 1 and shows the black background.
  EXPECT_TRUE(samePixel(pixelAt(f, 25, 20), 0xFFFF0000));
  EXPECT_TRUE(samePixel(pixelAt(f, 70, 20), 0xFF0000FF));
  EXPECT_TRUE(samePixel(pixelAt(f, 50, 20), 0xFF000000));
  EXPECT_TRUE(clip->hitTestPoint(70, 20, true));
  // The point is 4 px right of and 4 px below the knob's centre, about 5.7 px away. That is beyond
  // the circle, which reaches 5 px, but still within its box.
  EXPECT_FALSE(clip->hitTestPoint(74, 24, true));  // inside the knob's box, outside its circle
  EXPECT_TRUE(clip->hitTestPoint(74, 24, false));
  EXPECT_EQ(stage->inputTargetAt(70, 20), clip.get());  // parts hand their hits to the clip

  clip->getChildByName("knob")->setVisible(false);
  // At y = 10 the part covers (25, 25) and no longer reaches up to (25, 15).
  clip->getChildAt(0)->setY(10);
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 70, 20), 0xFF000000));
  EXPECT_TRUE(samePixel(pixelAt(f, 25, 25), 0xFFFF0000));
  EXPECT_TRUE(samePixel(pixelAt(f, 25, 15), 0xFF000000));

  clip->gotoAndStop(2);  // green fill, black stroke
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 50, 20), 0xFF00FF00));

  // A part whose own space lies outside the document's view box is still drawn whole.
  auto single = VectorClip::create("TestSingle");
  single->setX(20);
  single->setY(20);
  stage->removeChildren();
  stage->addChild(single);
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 23, 15), 0xFF0000FF));
}

TEST_F(VectorClipTest, MissingAndBrokenSymbolsAreClearErrors) {
  EXPECT_NE(errorOf("TestNoSuchSymbol").find("TestNoSuchSymbol"), std::string::npos);
  // A name with a parent folder step is reported as not found instead of being followed.
  EXPECT_NE(errorOf("../TestFrames").find("not found"), std::string::npos);
  std::string broken = errorOf("TestBroken");
  // The message has to give both the file and the cause, so that a bad drawing can be found from
  // the error alone.
  EXPECT_NE(broken.find("TestBroken.svg"), std::string::npos);
  EXPECT_NE(broken.find("broken SVG"), std::string::npos);
  EXPECT_NE(errorOf("TestBadTransform").find("wobble"), std::string::npos);
  // Markup that is not SVG raises the same Error type as a symbol that cannot be loaded.
  EXPECT_THROW(ArtSymbol::parse("x", "<html/>", "inline"), Error);
  // Parsed once, shared by every instance.
  EXPECT_EQ(ArtSymbol::load("TestFrames"), ArtSymbol::load("TestFrames"));
}

TEST_F(VectorClipTest, ClassRegistryFindsArtSymbolsByName) {
  // The resolver has to be installed before the lookups, as it is what lets the registry answer
  // for art symbols.
  VectorClip::installClassResolver();
  ClassRegistry& registry = ClassRegistry::instance();
  const ClassInfo* info = registry.findQualified("TestSingle");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->artSymbol);
  // Both lookups must end at the same ClassInfo object, since this compares addresses.
  EXPECT_EQ(registry.findShort("TestSingle"), info);
  const auto* factory = info->factoryAs<DisplayObjectFactory>();
  ASSERT_NE(factory, nullptr);
  // The class info is shared, but each call of its factory makes a separate clip.
  auto a = (*factory)(), b = (*factory)();
  EXPECT_NE(a, b);
  auto* clip = dynamic_cast<VectorClip*>(a.get());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->symbolName(), "TestSingle");
  // Unlike VectorClip::create, which throws, a lookup in the registry answers an unknown name with
  // null.
  EXPECT_EQ(registry.findQualified("TestNoSuchSymbol"), nullptr);
  EXPECT_EQ(registry.findQualified("art/../TestSingle"), nullptr);
}

TEST_F(VectorClipTest, PartsSharingAnIdStillDrawThemselves) {
  // Both rectangles have the id twin, so choosing what to draw by id alone would pick one of them
  // twice. Red at x = 5 and green at x = 15 show that each part draws its own shape.
  auto symbol = ArtSymbol::parse("Twins",
                                 "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20 10'>"
                                 "<rect id='twin' x='0' y='0' width='10' height='10' fill='#ff0000'/>"
                                 "<rect id='twin' x='10' y='0' width='10' height='10' fill='#00ff00'/></svg>",
                                 "inline");
  auto clip = std::make_shared<VectorClip>(symbol);
  auto stage = std::make_shared<Stage>(20, 10);
  stage->addChild(clip);
  cairo_surface_t* f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 5, 5), 0xFFFF0000));
  EXPECT_TRUE(samePixel(pixelAt(f, 15, 5), 0xFF00FF00));
  EXPECT_EQ(clip->getChildAt(1)->name(), "twin");
}

TEST_F(VectorClipTest, FramesShareTheFilesDefinitionsAndMayReferToEachOther) {
  // The root element is left open here; each case appends its frames and the closing tag. Both
  // gradient stops have the same green, so the probed pixel has one exact colour wherever it lies
  // in the gradient.
  const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                           "viewBox='0 0 20 10'><defs><linearGradient id='green'><stop offset='0' "
                           "stop-color='#00ff00'/><stop offset='1' stop-color='#00ff00'/></linearGradient></defs>";
  struct Case {
    const char* what;
    std::string frames;
    std::uint32_t second;  // the colour frame 2 shows at (5, 5)
  };
  const Case cases[] = {
      {"each frame alone, a shared gradient",
       "<g id='f1'><rect x='0' y='0' width='10' height='10' fill='#ff0000'/></g>"
       "<g id='f2'><rect x='0' y='0' width='10' height='10' fill='url(#green)'/></g>",
       0xFF00FF00},
      {"a frame that uses a part of another",
       "<g id='f1'><rect id='red' x='0' y='0' width='10' height='10' fill='#ff0000'/></g>"
       "<g id='f2'><use xlink:href='#red'/></g>",
       0xFFFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto symbol = ArtSymbol::parse("Frames", head + c.frames + "</svg>", "inline");
    ASSERT_EQ(symbol->frames().size(), 2u);
    // The bounds must also come out right for the second case, where frame 2 has only a reference
    // and its size comes from the rectangle in frame 1.
    EXPECT_EQ(symbol->frameBounds(2, false), (Rectangle{0, 0, 10, 10}));
    auto clip = std::make_shared<VectorClip>(symbol);
    auto stage = std::make_shared<Stage>(20, 10);
    stage->addChild(clip);
    // Frame 1 is red in both cases. In the second case frame 2 must be red as well, which it can
    // only be if the reference into the other frame resolves.
    EXPECT_TRUE(samePixel(pixelAt(stage->render(), 5, 5), 0xFFFF0000));
    clip->gotoAndStop(2);
    EXPECT_TRUE(samePixel(pixelAt(stage->render(), 5, 5), c.second));
  }
}

// Walks one clip through changes that may or may not reuse its kept picture. The renders between
// the steps matter: they let a picture settle, so that the next change is tested against one that
// could be out of date.
TEST_F(VectorClipTest, KeptPictureFollowsEveryChange) {
  auto stage = std::make_shared<Stage>(100, 40);
  auto clip = VectorClip::create("TestFrames");
  clip->setX(50);
  clip->setY(20);
  stage->addChild(clip);
  cairo_surface_t* f = stage->render();  // the first draw goes straight into its picture
  EXPECT_TRUE(samePixel(pixelAt(f, 70, 20), 0xFF0000FF));
  clip->setX(52.5);  // moved at once, by a fraction: drawn anew
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 72, 20), 0xFF0000FF));
  EXPECT_TRUE(samePixel(pixelAt(f, 63, 20), 0xFF000000));
  clip->setX(50);
  for (int i = 0; i < 3; ++i) stage->render();  // steady: drawn from its picture now
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 70, 20), 0xFF0000FF));

  clip->setX(40);  // whole pixels: the same picture, elsewhere
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 60, 20), 0xFF0000FF));
  // The knob's old place has to be bare again, or the picture would have been drawn in both
  // positions.
  EXPECT_TRUE(samePixel(pixelAt(f, 70, 20), 0xFF000000));

  auto knob = clip->getChildByName("knob");
  knob->setY(10);  // a touched part: drawn as it is now
  // Two renders, so that the check also covers a draw after the one that first met the change.
  f = stage->render();
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 60, 30), 0xFF0000FF));
  EXPECT_TRUE(samePixel(pixelAt(f, 60, 20), 0xFF000000));

  knob->setY(0);
  // With the knob back in place, these renders give the clip an unchanged spell before the child
  // is added.
  stage->render();
  stage->render();
  auto dot = std::make_shared<Shape>();
  dot->graphics().beginFill(0xFFFFFF);
  dot->graphics().drawRect(-2, -2, 4, 4);
  clip->addChild(dot);  // an added child shows at once
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 40, 20), 0xFFFFFFFF));
  clip->removeChild(dot.get());
  ColorTransform red;
  // The knob's blue 0000FF loses its blue through the zero multiplier and gains 255 in red, giving
  // FF0000. The bare pixel at (40, 20) must stay black, so the effect may not colour the empty
  // parts of the picture.
  red.greenMultiplier = red.blueMultiplier = 0;
  red.redOffset = 255;
  clip->setColorTransform(red);  // effects on the clip apply over its picture
  stage->render();
  f = stage->render();
  EXPECT_TRUE(samePixel(pixelAt(f, 60, 20), 0xFFFF0000));
  EXPECT_TRUE(samePixel(pixelAt(f, 40, 20), 0xFF000000));
}
