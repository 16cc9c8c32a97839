// The cloud in a small room; the landing that the cloud rule reports is told to it directly.
#include <cmath>

#include "script/objects/ObjectsFixture.h"
#include "script/objects/gear/Cloud.h"
#include "tavik/platform/math/TK_Math.h"

namespace objects_test {
namespace {

using script::Cloud;

// Writes both times as level variables in whole numbers; negative ones pass through unchanged.
std::string times(int life, int pause) {
  return variable("lifeTime", "number", std::to_string(life)) + variable("pauseTime", "number", std::to_string(pause));
}

class CloudTest : public ObjectsTest {
 protected:
  Cloud* openCloud(const std::string& variables) {
    open({{"Cloud", 350, 300, variables}});
    return find<Cloud>();
  }
  // Updates until the condition holds (at most `limit`); how many it took, or -1.
  int updatesUntil(const std::function<bool()>& done, int limit = 300) {
    // Ticks before it asks, so a condition that already holds gives 1, not 0.
    for (int i = 1; i <= limit; ++i) {
      ticks(1);
      if (done()) return i;
    }
    return -1;
  }
};

TEST_F(CloudTest, ItIsAStaticOneWayLedgeCentredTwentyNinePixelsAboveItsPositionUnderNinePuffs) {
  Cloud* c = openCloud("");
  EXPECT_EQ(c->body->type(), physics::BodyType::Static);
  // Measured from the cloud's position: the ledge runs from -34 to -24, which puts its centre at
  // -29.
  const Extent ledge = extentOf(*c->shape);
  EXPECT_DOUBLE_EQ(ledge.left, -70);
  EXPECT_DOUBLE_EQ(ledge.right, 70);
  EXPECT_DOUBLE_EQ(ledge.top, -34);
  EXPECT_DOUBLE_EQ(ledge.bottom, -24);
  EXPECT_EQ(c->shape->material(), script::Friction::GROUND());
  EXPECT_TRUE(c->body->hasCallbackType(script::CallbackTypes::CLOUD));
  EXPECT_TRUE(c->body->hasCallbackType(script::CallbackTypes::ONE_WAY_PLATFORM));
  EXPECT_TRUE(tavik::body_data::has(*c->body, tavik::body_data::IS_CLOUD));
  EXPECT_EQ(c->sortingPriority, 1u);
  EXPECT_EQ(c->lifeTime, 15);
  // The 15 is a fixed addition and not the lifeTime: in the next test lifeTime is 10 and a
  // pauseTime of 40 still becomes 55.
  EXPECT_EQ(c->pauseTime, 50 + 15);
  // Nine puffs, every back layer beneath every front picture.
  ASSERT_EQ(c->numChildren(), 18u);
  // Children 0 to 8 are the back layers and 9 to 17 the front pictures, so no puff's back can
  // cover a neighbour's front.
  for (std::size_t i = 0; i < Cloud::PART_COUNT; ++i) {
    const script::CloudPart& part = c->parts[i];
    EXPECT_LT(c->getChildIndex(part.backSprite), 9);
    EXPECT_GE(c->getChildIndex(part.frontSprite), 9);
    EXPECT_EQ(part.frontSprite->name(), Cloud::PARTS[i].type == 1 ? "CloudPart_1" : "CloudPart_2");
    EXPECT_EQ(part.backSprite->name(), "CloudPart_3");
    EXPECT_DOUBLE_EQ(part.yPos, Cloud::PARTS[i].y - 12);
  }
}

TEST_F(CloudTest, LandedOnItDissolvesAfterLifeTimeAndReturnsAfterPauseTimeThenCarriesAgain) {
  // The times the levels give: lifeTime 10 and pauseTime 40 (55 once made).
  Cloud* c = openCloud(times(10, 40));
  ticks(2);
  c->detonate();
  EXPECT_TRUE(c->isDetonated);
  EXPECT_TRUE(c->enableHotUpdate());
  // The count must pass the time and not just reach it: lifeTime 10 ends at update 11, and the
  // pause of 55 at update 56.
  EXPECT_EQ(updatesUntil([&] { return c->hidden; }), 11);
  EXPECT_TRUE(c->shape->sensor()) << "the hero falls through at once";
  EXPECT_EQ(updatesUntil([&] { return !c->hidden; }), 56);
  EXPECT_FALSE(c->isDetonated);
  EXPECT_TRUE(c->shape->sensor()) << "not carrying while its puffs regrow";
  // The ledge turns solid only after the last puff has regrown, about 31 ticks on, so a hero
  // cannot stand on a half-grown cloud.
  const int solid = updatesUntil([&] { return !c->shape->sensor(); });
  EXPECT_NEAR(solid, 31, 1);
  EXPECT_FALSE(c->enableHotUpdate());
  for (const script::CloudPart& part : c->parts) {
    EXPECT_NEAR(part.scaleX(), part.fullScaleX, 1e-9);
    EXPECT_NEAR(part.scaleY(), part.fullScaleY, 1e-9);
  }
}

TEST_F(CloudTest, LandingAgainBeforeItDissolvesDoesNotRestartTheCountdown) {
  open({{"Cloud", 350, 300, times(10, 40)}, {"Hero", 350, 200}});
  Cloud* c = find<Cloud>();
  ticks(2);
  c->heroOnCloud(*hero());
  ticks(6);
  c->heroOnCloud(*hero());
  // 6 updates have passed and 5 remain, 11 in all as for a single landing. A restarted countdown
  // would need 11 more here.
  EXPECT_EQ(updatesUntil([&] { return c->hidden; }), 5);
}

TEST_F(CloudTest, OnlyAHeroWellAboveTheCloudDetonatesIt) {
  // With the cloud at 300 the hero must be more than 60 px above it: 239 counts, 240 does not. He
  // stands 200 px to the side, so only the height is asked.
  for (const auto& [heroY, detonates] : std::vector<std::pair<double, bool>>{{239, true}, {240, false}, {320, false}}) {
    SCOPED_TRACE(heroY);
    open({{"Cloud", 350, 300, ""}, {"Hero", 150, heroY}});
    Cloud* c = find<Cloud>();
    c->heroOnCloud(*hero());
    EXPECT_EQ(c->isDetonated, detonates);
    game->clear();
  }
}

TEST_F(CloudTest, NegativeTimesAreReachedAtTheFirstUpdate) {
  // The pause stays negative even with its added 15 (-40 + 15 = -25), so neither wait lasts beyond
  // one update.
  Cloud* c = openCloud(times(-5, -40));
  ticks(2);
  c->detonate();
  EXPECT_EQ(updatesUntil([&] { return c->hidden; }), 1);
  EXPECT_EQ(updatesUntil([&] { return !c->hidden; }), 1);
}

TEST_F(CloudTest, ThePuffsPulseOnLandingAndShrinkOneByOneTwoTicksApart) {
  // A lifeTime of 20 leaves room for the whole pulse, 8 ticks down by 0.1 and 8 back, before the
  // puffs start to shrink.
  Cloud* c = openCloud(times(20, 40));
  ticks(2);
  c->detonate();
  ticks(8);
  for (const script::CloudPart& part : c->parts) EXPECT_NEAR(part.scaleX(), part.fullScaleX - 0.1, 1e-9);
  ticks(8);
  for (const script::CloudPart& part : c->parts) EXPECT_NEAR(part.scaleX(), part.fullScaleX, 1e-9);
  updatesUntil([&] { return c->hidden; });
  ticks(15);
  EXPECT_NEAR(c->parts[0].scaleX(), 0, 1e-9) << "the first puff is gone";
  EXPECT_GT(c->parts[8].scaleX(), 0.5) << "the last starts 16 ticks later";
  // The last puff starts at tick 16 and takes 15, so it is gone at 31; 15 + 17 = 32 ticks have
  // passed by then.
  ticks(17);
  for (const script::CloudPart& part : c->parts) EXPECT_NEAR(part.scaleX(), 0, 1e-9);
}

TEST_F(CloudTest, InTheDeterministicModeEveryPuffBobsAtPointZeroFourFiveRadiansATickOnTwoPixels) {
  // This switch is shared by the whole program, so it is set before the cloud is made and turned
  // off again at the end for the tests that follow.
  TK_Math::pseudoRandom = true;
  Cloud* c = openCloud("");
  for (const script::CloudPart& part : c->parts) {
    EXPECT_DOUBLE_EQ(std::abs(part.xSpeed), 0.045);
    EXPECT_DOUBLE_EQ(std::abs(part.ySpeed), 0.045);
    EXPECT_DOUBLE_EQ(part.xRadius, 2);
    EXPECT_DOUBLE_EQ(part.yRadius, 2);
  }
  const script::CloudPart& first = c->parts[0];
  const double angle = first.xAngle;
  ticks(3);
  EXPECT_NEAR(first.xAngle, angle + 3 * first.xSpeed, 1e-9);
  // The picture is placed before the angle advances, so after three ticks it shows the angle of
  // two steps: one speed is taken off again.
  EXPECT_NEAR(first.frontSprite->x(), first.xPos + std::sin(first.xAngle - first.xSpeed) * 2, 1e-9);
  EXPECT_DOUBLE_EQ(first.backSprite->x(), first.frontSprite->x());
  TK_Math::pseudoRandom = false;
}

}  // namespace
}  // namespace objects_test
