// The sliding platform in a small room (a wall in the first and last column, the floor's top at
// y 420).
#include <algorithm>

#include "script/media/SoundLoopChannel.h"
#include "script/objects/ObjectsFixture.h"
#include "script/objects/gear/Platform.h"

namespace objects_test {
namespace {

using script::Platform;

// Writes all three variables in every case. A hide speed without autoHide has no effect: the plain
// platforms below get 50 and still slide at 150.
std::string platformVariables(bool opened, bool autoHide = false, int hideSpeed = 50) {
  return variable("opened", "boolean", opened ? "1" : "0") + variable("autoHide", "boolean", autoHide ? "1" : "0") +
         variable("hideSpeed", "number", std::to_string(hideSpeed));
}

class PlatformTest : public ObjectsTest {
 protected:
  // A platform anchored at (x, 300), reaching left (or right when flipped).
  Platform* openPlatform(const std::string& variables, bool flipped = false, double x = 630) {
    open({{"Platform", x, 300, variables + variable("flipH", "boolean", flipped ? "1" : "0")}});
    return find<Platform>();
  }
  // Ticks until the platform rests again (at most `limit`); the ticks it took, or -1.
  int untilStopped(Platform* p, int limit = 400) {
    // Ticks before it looks, so a platform already at rest gives 1, not 0. Call it straight after
    // activate() to get the length of one slide.
    for (int i = 1; i <= limit; ++i) {
      ticks(1);
      if (!p->active) return i;
    }
    return -1;
  }
  // The ledge's left and right ends relative to the platform's position.
  std::pair<double, double> ledge(Platform* p) const {
    // The shape's extent is relative to the body, and the body moves away from the platform's own
    // position as the ledge slides. Adding that offset makes open and closed platforms comparable,
    // their ends lying 100 px apart.
    const Extent e = extentOf(*p->shape);
    const double at = p->body->position().x - p->x();
    return {e.left + at, e.right + at};
  }
};

TEST_F(PlatformTest, TheLedgeReachesAHundredAndTenPixelsFromTheAnchorAndStartsSlidInWhenClosed) {
  struct Case {
    const char* name;
    bool flipped, opened;
    double left, right;  // of the ledge, from the position
    // The same 100 for both slid-in directions: a flipped platform mirrors its picture, so the
    // sprite's own x does not change sign.
    double spriteX;
  };
  const Case cases[] = {
      {"extended to the left", false, true, -110, 0, 0},
      {"extended to the right (flipped)", true, true, 0, 110, 0},
      {"slid in, ten pixels out on the left", false, false, -10, 100, 100},
      {"slid in, ten pixels out on the right", true, false, -100, 10, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The anchor sits on the inner face of a wall, at x 70 on the left or 630 on the right, so the
    // ledge slides into that wall.
    Platform* p = openPlatform(platformVariables(c.opened), c.flipped, c.flipped ? 70 : 630);
    EXPECT_EQ(ledge(p), std::make_pair(c.left, c.right));
    EXPECT_DOUBLE_EQ(extentOf(*p->shape).top, -16);
    EXPECT_DOUBLE_EQ(extentOf(*p->shape).bottom, -12);
    EXPECT_FALSE(p->shape->sensor()) << "solid until its first motion ends";
    EXPECT_DOUBLE_EQ(p->sprite->x(), c.spriteX);
    // The sign of the speed is the direction in which the ledge comes out.
    EXPECT_EQ(p->speed, c.flipped ? 150 : -150);
    EXPECT_EQ(p->shape->material(), script::Friction::GROUND());
    EXPECT_TRUE(p->body->hasCallbackType(script::CallbackTypes::ONE_WAY_PLATFORM));
    EXPECT_FALSE(p->body->allowMovement());
    // Empties the level so that find() in the next round cannot meet this platform.
    game->clear();
  }
}

TEST_F(PlatformTest, EachActivationSlidesItInOrOutAtOneHundredFiftyAndASlidInLedgeIsASensor) {
  for (bool flipped : {false, true}) {
    SCOPED_TRACE(flipped);
    Platform* p = openPlatform(platformVariables(true), flipped, flipped ? 70 : 630);
    ticks(2);
    p->activate();
    EXPECT_FALSE(p->opened());
    EXPECT_TRUE(p->enableHotUpdate());
    EXPECT_DOUBLE_EQ(p->body->velocity().x, flipped ? -150 : 150) << "into the wall";
    const int in = untilStopped(p);
    // At 150 px/s and 45 steps to the second the ledge moves 3.33 px a tick, so the 100 px take 30
    // ticks.
    EXPECT_NEAR(in, 100 / (150.0 / 45), 2);
    EXPECT_TRUE(p->shape->sensor());
    EXPECT_FALSE(p->enableHotUpdate());
    EXPECT_DOUBLE_EQ(p->body->velocity().x, 0);
    EXPECT_GE(p->sprite->x(), 100);
    EXPECT_LT(p->sprite->x(), 100 + 150.0 / 45 + 1e-9) << "it stops where it is, past the end by at most one tick";
    p->activate();
    EXPECT_FALSE(p->shape->sensor()) << "solid as soon as it moves";
    EXPECT_DOUBLE_EQ(p->body->velocity().x, flipped ? 150 : -150);
    untilStopped(p);
    EXPECT_TRUE(p->opened());
    EXPECT_FALSE(p->shape->sensor());
    EXPECT_LE(p->sprite->x(), 0);
    game->clear();
  }
}

TEST_F(PlatformTest, ActivatedMidwayItTurnsAroundWhereItIs) {
  Platform* p = openPlatform(platformVariables(true));
  ticks(2);
  p->activate();
  // Ten ticks carry it about 33 px, well clear of both ends, and the way back should take about as
  // long.
  ticks(10);
  const double midway = p->sprite->x();
  ASSERT_GT(midway, 20);
  ASSERT_LT(midway, 80);
  p->activate();
  EXPECT_TRUE(p->opened());
  const int back = untilStopped(p);
  EXPECT_NEAR(back, midway / (150.0 / 45), 2);
  EXPECT_FALSE(p->shape->sensor());
}

TEST_F(PlatformTest, AnAutoHidingPlatformSlidesInAtItsHideSpeedUnderTheSharedLoopAndOutAtTheUsualSpeed) {
  struct Case {
    int hideSpeed;
    double expected;
  };
  // The hide speed has a floor of 1 px/s: both 0 and -30 end up there, so the ledge still creeps
  // in and never runs the wrong way.
  for (const Case& c : {Case{20, 20}, Case{0, 1}, Case{-30, 1}}) {
    SCOPED_TRACE(c.hideSpeed);
    Platform* p = openPlatform(platformVariables(true, true, c.hideSpeed));
    ticks(2);
    p->activate();
    EXPECT_DOUBLE_EQ(p->body->velocity().x, c.expected);
    EXPECT_TRUE(p->loopPlayed());
    EXPECT_EQ(p->soundChannel, nullptr) << "no one-shot sound";
    // Activated again while hiding, it comes out at the full 150 px/s and falls silent at once,
    // since the loop belongs to the slow slide.
    p->activate();
    EXPECT_DOUBLE_EQ(p->body->velocity().x, -150);
    EXPECT_FALSE(p->loopPlayed());
    game->clear();
  }
  Platform* p = openPlatform(platformVariables(true, true, 50));
  ticks(2);
  p->activate();
  // At 50 px/s a tick covers 1.11 px, so about 90 ticks are expected and a limit of 200 leaves
  // ample room.
  const int in = untilStopped(p, 200);
  EXPECT_NEAR(in, 100 / (50.0 / 45), 2);
  EXPECT_FALSE(p->loopPlayed()) << "quiet again at rest";
}

TEST_F(PlatformTest, WhatRestsOnTheLedgeFallsThroughOnceItHasSlidIn) {
  open({{"Platform", 630, 300, platformVariables(true)}, {"Hero", 570, 250}});
  Platform* p = find<Platform>();
  ticks(30);
  // The ledge's top is at 300 - 16 = 284 and the hero's origin 29 px above whatever he stands on,
  // so about 255 here and 391 on the floor. At x 570 he is over the open ledge, which spans 520 to
  // 630; slid in, it starts at 620.
  ASSERT_NEAR(hero()->y(), 284 - 29, 2) << "standing on the ledge";
  p->activate();
  untilStopped(p);
  ticks(40);
  EXPECT_NEAR(hero()->y(), 420 - 29, 2) << "on the floor";
}

TEST_F(PlatformTest, PlatformsOnScreenAreSourcesOfTheOneSharedLoop) {
  script::SoundLoopChannel& loop = Platform::loopChannel();
  // The channel is shared by all platforms and outlives a level, so the counts are taken relative
  // to what it held before.
  const std::size_t before = loop.sourceCount();
  open({{"Platform", 630, 300, platformVariables(true, true)}, {"Platform", 630, 200, platformVariables(true, true)}});
  ticks(2);
  // Both platforms are counted though neither has been activated: being on screen makes a platform
  // a source, and clearing the level removes it again.
  EXPECT_EQ(loop.sourceCount(), before + 2);
  game->clear();
  EXPECT_EQ(loop.sourceCount(), before);
}

}  // namespace
}  // namespace objects_test
