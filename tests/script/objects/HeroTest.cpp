#include "script/objects/characters/Hero.h"

#include <algorithm>
#include <cmath>

#include "script/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

class HeroTest : public ObjectsTest {
 protected:
  // The hero standing on the floor at x (its centre 29 px above the floor top at 420).
  void openWithHero(double x = 350, double y = 391, const std::vector<Placed>& more = {},
                    const std::vector<std::string>& rows = {}) {
    std::vector<Placed> objects{{"Hero", x, y}};
    objects.insert(objects.end(), more.begin(), more.end());
    open(objects, rows);
  }
  physics::Vec2 velocity() const { return hero()->body->velocity(); }
  void setVelocity(double vx, double vy) { hero()->body->setVelocity({vx, vy}); }
};

TEST_F(HeroTest, StandsOnTheFloorAsAHotBallWithTwoBodies) {
  openWithHero();
  ticks(20);
  Hero* h = hero();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->enableHotUpdate());
  EXPECT_TRUE(h->body->inSpace());
  EXPECT_TRUE(h->sensor->inSpace());
  EXPECT_TRUE(h->body->continuousCollision());
  EXPECT_DOUBLE_EQ(h->body->mass(), 6);
  EXPECT_TRUE(h->onTheGround);
  EXPECT_NEAR(h->body->position().y, 391, 1.5);
  EXPECT_EQ(Hero::posX, 350);
  EXPECT_EQ(script::bodyType(*h->body), "hero");
  EXPECT_DOUBLE_EQ(h->sensor->position().x, h->x());
}

TEST_F(HeroTest, AJumpFromTheFloorRisesAboutOneHundredAndSixtyPixels) {
  openWithHero();
  ticks(10);
  const double floorY = hero()->body->position().y;
  game->up = true;
  ticks(1);
  game->up = false;
  EXPECT_DOUBLE_EQ(hero()->jumpTimer, Hero::MAX_JUMP_TIMER - 1);
  double top = floorY;
  for (int i = 0; i < 60; ++i) {
    ticks(1);
    top = std::min(top, hero()->body->position().y);
  }
  // v² / 2g = 550² / 1960 = 154 px, and half a step's travel more in the stepped integration:
  // enough to clear a ledge two cells (140 px) high, not three.
  EXPECT_GT(floorY - top, 155);
  EXPECT_LT(floorY - top, 165);
}

}  // namespace
}  // namespace objects_test
