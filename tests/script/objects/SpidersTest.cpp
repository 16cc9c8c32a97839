// The walking spider and the spider on a web in small rooms of the game: patrols, turns, pauses,
// climbs and drops, what the hero and a box do to them, and how they die.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "script/objects/EnemiesFixture.h"
#include "script/objects/characters/Spider.h"
#include "script/objects/characters/SpiderOnWeb.h"
#include "script/objects/gear/Box.h"
#include "script/objects/gear/Web.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/math/TK_Math.h"

namespace flow {
namespace {

using script::Spider;
using script::SpiderOnWeb;
using script::Web;

// A walking spider's origin with its feet on the floor.
constexpr int ON_FLOOR = 420 - 35;
// One physics step of a walk: 70 px/s for 1/45 s.
constexpr double WALK_STEP = Spider::SPEED / 45;

// The edges are distances from where the spider is placed, not positions: 100 and 100 around x 350
// give a patrol from 250 to 450. Extra variables go after them.
std::vector<Var> edges(int leftEdge, int rightEdge, std::vector<Var> more = {}) {
  std::vector<Var> v = {{"leftEdge", "number", std::to_string(leftEdge)},
                        {"rightEdge", "number", std::to_string(rightEdge)}};
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

// ---- walking spider ----

struct PatrolCase {
  const char* name;
  std::vector<Var> variables;
  bool leftFirst;
  int left, right;  // the absolute edges
};

TEST_F(Enemies, AWalkingSpiderPatrolsBetweenItsEdgesAndGoesOneUpdatePastEachBeforeItTurns) {
  const std::vector<PatrolCase> cases = {
      {"edges 100 and 100", edges(100, 100), false, 250, 450},
      {"leftEdge 0: back at its start it turns", edges(0, 120), false, 350, 470},
      {"invertDirection: left first", edges(80, 60, {{"invertDirection", "boolean", "1"}}), true, 270, 410},
  };
  for (const PatrolCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(room(object("Hero", 60, 391) + object("Spider", 350, ON_FLOOR, c.variables)));
    Spider* spider = find<Spider>();
    ASSERT_NE(spider, nullptr);
    EXPECT_EQ(spider->leftEdge(), c.left);
    EXPECT_EQ(spider->rightEdge(), c.right);
    ticks(3);
    EXPECT_EQ(spider->walkingLeft(), c.leftFirst);
    EXPECT_EQ(spider->clip->reverse(), c.leftFirst) << "walking left plays the walk cycle backward";
    EXPECT_EQ(spider->x() < 350, c.leftFirst);
    EXPECT_GT(spider->clip->scaleX(), 0) << "never mirrored";
    double lowest = spider->x(), highest = spider->x();
    int turns = 0;
    bool left = spider->walkingLeft();
    // Long enough for the widest patrol. A leg of 200 px at 1.56 px a step takes about 129 ticks,
    // so 900 hold some seven turns; four are asked for.
    for (int i = 0; i < 900; ++i) {
      ticks(1);
      lowest = std::min(lowest, spider->x());
      highest = std::max(highest, spider->x());
      if (spider->walkingLeft() != left) {
        ++turns;
        left = spider->walkingLeft();
        // The update that finds the spider past its edge turns it, and the walk still goes on the
        // old way for that step.
        if (left) {
          EXPECT_GT(spider->x(), c.right);
        } else {
          EXPECT_LT(spider->x(), c.left);
        }
      }
    }
    EXPECT_GE(turns, 4);
    // The limits allow for the step on which the spider is found past its edge and the one it
    // still takes the old way: more than half a step beyond, less than two and a half, or about
    // 0.8 to 3.9 px.
    EXPECT_GT(highest, c.right + WALK_STEP * 0.5);
    EXPECT_LT(highest, c.right + WALK_STEP * 2.5);
    EXPECT_LT(lowest, c.left - WALK_STEP * 0.5);
    EXPECT_GT(lowest, c.left - WALK_STEP * 2.5);
    EXPECT_NEAR(spider->y(), ON_FLOOR, 0.5);
    game->clear();
  }
}

TEST_F(Enemies, AWalkingSpiderTurnsBackThreeUpdatesAfterAWallStopsIt) {
  // A wall two cells high in column 6 (x 420 to 490).
  std::vector<std::string> rows = floorRows();
  rows[4] = rows[5] = "* * * * * * Cba";
  // The right edge would be at 300 + 600 = 900, far behind the wall, so nothing but the wall can
  // turn this spider.
  open(room(object("Hero", 60, 391) + object("Spider", 300, ON_FLOOR, edges(100, 600)), rows));
  Spider* spider = find<Spider>();
  ASSERT_GT(ticksUntil([&] { return spider->walkingLeft(); }, 200), 0);
  // Pressed against the wall, the spider's origin stays about 46 px short of the wall's face at
  // 420.
  EXPECT_GT(spider->x(), 420 - 46 - 2);
  EXPECT_LT(spider->x(), 420 - 24) << "against the wall";
  // Thirty steps of 1.56 px are about 47 px, comfortably more than the 20 asked for below.
  ticks(30);
  EXPECT_LT(spider->x(), 420 - 46 - 20) << "walking back";
  EXPECT_TRUE(spider->walkingLeft());
}

TEST_F(Enemies, AWalkingSpiderWaitsAtTheWallOnlyThreeUpdates) {
  std::vector<std::string> rows = floorRows();
  rows[4] = rows[5] = "* * * * * * Cba";
  open(room(object("Hero", 60, 391) + object("Spider", 300, ON_FLOOR, edges(100, 600)), rows));
  Spider* spider = find<Spider>();
  double previous = spider->x();
  int stillUpdates = 0;
  for (int i = 0; i < 200 && !spider->walkingLeft(); ++i) {
    ticks(1);
    // Counts still updates in a row: a real step sets the count back to 0, so slow ticks at the
    // start of the walk do not add to those at the wall. The loop ends with the tick that turns
    // the spider.
    stillUpdates = std::abs(spider->x() - previous) < Spider::BLOCKED_DRIFT ? stillUpdates + 1 : 0;
    previous = spider->x();
  }
  ASSERT_TRUE(spider->walkingLeft());
  EXPECT_EQ(stillUpdates, 3);
}

struct PauseCase {
  const char* name;
  std::vector<Var> variables;
  int walk, stop;  // ticks, in the deterministic mode of random
};

TEST_F(Enemies, AWalkingSpiderWithPausesStandsForItsPauseAfterEachWalk) {
  // Makes the random lengths repeatable, without which the walks and pauses could not be given as
  // tick counts.
  tavik::TK_Math::pseudoRandom = true;
  const Var pauses{"enablePause", "boolean", "1"};
  // These times run at 60 ticks to the second, so 7 s are 420 ticks and 3 s are 180. A maximum set
  // below the minimum wins and pulls the minimum down: a minimum pause of 5 followed by a maximum
  // of 3 leaves exactly 3 s.
  const std::vector<PauseCase> cases = {
      {"defaults: 6.5 s taken as 7, then 3 s", edges(100, 100, {pauses}), 420, 180},
      {"minPause 5 then maxPause 3: exactly 3 s", edges(100, 100, {pauses, {"minPause", "number", "5"}, {"maxPause", "number", "3"}}),
       420, 180},
      {"minDelay 1, maxDelay 2, maxPause 6", edges(100, 100, {pauses, {"minDelay", "number", "1"}, {"maxDelay", "number", "2"},
                                                           {"maxPause", "number", "6"}}),
       120, 240},
      {"maxDelay 3 lowers minDelay", edges(100, 100, {pauses, {"maxDelay", "number", "3"}}), 180, 180},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(room(object("Hero", 60, 391) + object("Spider", 350, ON_FLOOR, c.variables)));
    Spider* spider = find<Spider>();
    // The first walk also includes the spider's start in the level, so it gets a tolerance of 2;
    // the later phases are measured from one change of state to the next and get 1.
    const int walked = ticksUntil([&] { return spider->clip->currentState() == Spider::STAND; }, 1000);
    EXPECT_NEAR(walked, c.walk, 2);
    const double stoppedAt = spider->x();
    const int stood = ticksUntil([&] { return spider->clip->currentState() == Spider::RUN; }, 1000);
    EXPECT_NEAR(stood, c.stop, 1);
    EXPECT_NEAR(spider->x(), stoppedAt, 4 * WALK_STEP) << "standing, it slides to rest";
    // A second walk of the same length shows that the cycle repeats and that the pause did not
    // alter the walking time.
    EXPECT_NEAR(ticksUntil([&] { return spider->clip->currentState() == Spider::STAND; }, 1000), c.walk, 1);
    game->clear();
  }
}

TEST_F(Enemies, ASpiderThatMayNotMoveStandsForItsWholeLifeEvenWithPauses) {
  // With both delays at 0 a running pause cycle would soon change the state, so 200 ticks of
  // standing show that enableMove 0 overrules enablePause.
  open(room(object("Hero", 60, 391) +
            object("Spider", 350, ON_FLOOR,
                   edges(100, 100, {{"enableMove", "boolean", "0"}, {"enablePause", "boolean", "1"},
                                    {"minDelay", "number", "0"}, {"maxDelay", "number", "0"}}))));
  Spider* spider = find<Spider>();
  for (int i = 0; i < 200; ++i) {
    ticks(1);
    ASSERT_EQ(spider->clip->currentState(), Spider::STAND) << "tick " << i;
  }
  EXPECT_NEAR(spider->x(), 350, 0.01);
}

TEST_F(Enemies, AHornedSpiderShowsItsHornedBody) {
  open(room(object("Hero", 60, 391) + object("Spider", 200, ON_FLOOR, {{"hasHorns", "boolean", "1"}}) +
            object("Spider", 500, ON_FLOOR)));
  // The list comes in the order of the level, so the horned spider is first.
  std::vector<Spider*> spiders = all<Spider>();
  ASSERT_EQ(spiders.size(), 2u);
  EXPECT_EQ(spiders[0]->monsterBody->currentFrame(), 2u);
  EXPECT_EQ(spiders[1]->monsterBody->currentFrame(), 1u);
  EXPECT_TRUE(spiders[0]->body->hasCallbackType(script::CallbackTypes::CAN_SWITCH)) << "it throws levers";
}

TEST_F(Enemies, AKilledSpiderCollapsesOverEightTicksAndItsPictureGoesUnderTheExplosion) {
  // Runs once from each pose, because the collapse must take the same time whether the spider was
  // walking or standing.
  for (const bool standing : {false, true}) {
    SCOPED_TRACE(standing ? "standing" : "walking");
    open(room(object("Hero", 60, 391) +
              object("Spider", 350, ON_FLOOR, {{"enableMove", "boolean", standing ? "0" : "1"}})));
    Spider* spider = find<Spider>();
    ticks(5);
    spider->dead();
    EXPECT_EQ(spider->clip->currentState(), Spider::DEAD);
    // Read after dead(), so it is the place of death. The walking spider had speed at that moment,
    // and the check further down shows that none of it reaches the position any more.
    const double at = spider->x();
    ticks(8);
    ASSERT_NE(spider->clip, nullptr) << "collapsing";
    // The ninth tick removes the picture and clears the pointer, so `clip` must not be used on a
    // dead spider after this. The object itself lives on to carry the explosion.
    ticks(1);
    EXPECT_EQ(spider->clip, nullptr) << "gone at the step after the collapse";
    EXPECT_EQ(explosions(*spider), 1);
    EXPECT_FALSE(spider->isDestroyed());
    ticks(5);
    EXPECT_NEAR(spider->x(), at, 1e-9) << "a dead spider's body writes nothing";
    ASSERT_GT(ticksUntil([&] { return spider->isDestroyed(); }), 0);
    game->clear();
  }
}

// ---- spider on a web ----

// The web of a hanging spider in the world.
Web* webOf(const SpiderOnWeb& spider) { return spider.web(); }

struct WebCase {
  const char* name;
  double length;
  int pieces;      // at creation
  double rootAbove;  // the root's offset above the spider as placed
};

TEST_F(Enemies, AWebSpiderHangsOnAThreadOfItsLengthRoundedUpWithItsRootAboveIt) {
  // The root hangs 35 px per unit of length plus 15 above the spider: 4.5 * 35 + 15 = 172.5. It
  // uses the length as given, while the number of pieces is rounded up and is at least 1, so a
  // length of 0 still shows the root.
  const std::vector<WebCase> cases = {
      {"4.5: five pieces, root 172.5 px up", 4.5, 5, 172.5},
      {"10: ten pieces, root 365 px up", 10, 10, 365},
      {"0: the root alone", 0, 1, 15},
  };
  for (const WebCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built by hand and left at its initial position, so that the web's y is the bare offset.
    SpiderOnWeb* made = tavik::TK_GameObject::createObject<SpiderOnWeb>();
    made->setLayer(game->core()->getLayerByName("Dynamic_Front"));
    made->setLength(c.length);
    ASSERT_NE(made->web(), nullptr);
    EXPECT_EQ(made->web()->length(), c.pieces);
    EXPECT_DOUBLE_EQ(made->web()->y(), -c.rootAbove);
    EXPECT_DOUBLE_EQ(made->length(), c.length);
    // An ordinary method, not the C++ destructor. It is called here because the spider was never
    // placed in the level, so clearing the level is not relied on to remove it.
    made->destructor();
  }
}

TEST_F(Enemies, AWebSpiderClimbsFromWhereItIsPlacedOrDropsFirstFromItsTopPointAndNeverPassesEitherEnd) {
  for (const bool lifted : {false, true}) {
    SCOPED_TRACE(lifted ? "isLifted" : "not lifted");
    open(room(object("Hero", 60, 391) +
              object("SpiderOnWeb", 350, 300, {{"length", "number", "4.5"}, {"isLifted", "boolean", lifted ? "1" : "0"}})));
    SpiderOnWeb* spider = find<SpiderOnWeb>();
    ASSERT_NE(spider, nullptr);
    Web* web = webOf(*spider);
    ASSERT_NE(web, nullptr);
    EXPECT_NE(web->parent(), spider) << "the web is an object of its own";
    // The web is put on a whole pixel: 127.5 becomes 127.
    EXPECT_EQ(web->y(), std::trunc(300 - 172.5));
    // Five pieces: the root (about 50 px high) and four nodes 35 px apart; the top point 25 px
    // under the web's bottom edge.
    EXPECT_EQ(spider->maxY, 300);
    // The web is 50 + 4 * 35 = 190 px high, which puts the top point near 300 - 190 + 25 = 135.
    // The placed point is the low end in both cases; isLifted only chooses where the spider
    // starts.
    EXPECT_NEAR(spider->minY, 300 - 190 + 25, 2);
    EXPECT_EQ(spider->y(), lifted ? spider->minY : 300);
    ticks(3);
    // Y grows downward, so a larger y means a drop. The lifted spider must have gone below its
    // start, the other one must not.
    EXPECT_EQ(spider->y() > (lifted ? spider->minY : 300), lifted) << "dropping first only when lifted";
    double top = spider->y(), bottom = spider->y();
    // A drop and a climb take about 31 + 62 = 93 ticks, so 400 cover four full rounds. The piece
    // count is checked at every tick: at the top point 12 / 35 rounds up to 1, and 24 px lower 36
    // / 35 gives 2.
    for (int i = 0; i < 400; ++i) {
      ticks(1);
      top = std::min(top, spider->y());
      bottom = std::max(bottom, spider->y());
      // Every 35 px below the top point shows one more piece.
      EXPECT_EQ(webOf(*spider)->length(), static_cast<int>(std::ceil((spider->y() + 12 - spider->minY) / 35)));
    }
    // Exact equality on purpose. Steps of 5.33 and 2.67 px would seldom land on an end by
    // themselves, so this holds only if the spider is set onto it.
    EXPECT_DOUBLE_EQ(top, spider->minY);
    EXPECT_DOUBLE_EQ(bottom, 300);
    // About 165 px: a drop at 240 px/s takes 31 steps of 5.33 px, a climb at 120 px/s 62 of 2.67 px.
    ASSERT_GT(ticksUntil([&] { return spider->y() <= spider->minY; }), 0);
    EXPECT_NEAR(ticksUntil([&] { return spider->y() >= spider->maxY; }), 31, 2);
    EXPECT_NEAR(ticksUntil([&] { return spider->y() <= spider->minY; }), 62, 2);
    game->clear();
  }
}

TEST_F(Enemies, AtItsTopPointTheThreadShowsOnlyItsRoot) {
  open(room(object("Hero", 60, 391) + object("SpiderOnWeb", 350, 300, {{"length", "number", "4.5"}})));
  SpiderOnWeb* spider = find<SpiderOnWeb>();
  ASSERT_GT(ticksUntil([&] { return spider->y() <= spider->minY; }), 0);
  // The bare root is the smallest thread there is; it does not go down to nothing when the spider
  // is fully up.
  EXPECT_EQ(webOf(*spider)->length(), 1);
}

struct TouchCase {
  const char* name;
  std::string other;
  // Decides the first direction: a lifted spider begins with a drop, the other with a climb.
  bool lifted;
  bool hurt;
};

TEST_F(Enemies, ADroppingWebSpiderTouchedByTheHeroOrABoxTurnsBackUpAtOnceAndAClimbingOneClimbsOn) {
  // The spider's lowest point reaches into the hero (its top at y 362) and the box (y 360).
  const std::vector<TouchCase> cases = {
      {"dropping onto the hero", object("Hero", 350, 391), true, true},
      {"dropping onto a box", object("Hero", 60, 391) + object("Box", 350, 390), true, false},
      {"climbing from the hero", object("Hero", 350, 391), false, true},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(room(c.other + object("SpiderOnWeb", 350, 370,
                               {{"length", "number", "4.5"}, {"isLifted", "boolean", c.lifted ? "1" : "0"}})));
    SpiderOnWeb* spider = find<SpiderOnWeb>();
    ASSERT_NE(spider, nullptr);
    double bottom = spider->y();
    // Climbing and dropping are different states of the clip, so the first change from this one
    // marks the turn.
    const std::uint32_t first = spider->clip->currentState();
    const int turned = ticksUntil([&] {
      // The condition also records the lowest point reached, since the turn itself may come at any
      // tick in between.
      bottom = std::max(bottom, spider->y());
      return spider->clip->currentState() != first;
    });
    ASSERT_GT(turned, 0);
    if (c.lifted) {
      // Undisturbed, the drop would end at 370. Turning at least 5 px earlier proves that the
      // touch caused it.
      EXPECT_LT(bottom, 370 - 5) << "it turned before its lowest point";
    } else {
      // This spider starts out touching the hero. Its first turn must still come at the top point,
      // which shows that a touch does not reverse a climb.
      EXPECT_EQ(spider->y(), spider->minY) << "it climbed on to its top point";
    }
    // Either sign of harm counts, the hurt state at this moment or health already lost. The box
    // case expects neither, as the hero stands far off at x 60.
    EXPECT_EQ(hero()->isHurt || game->healthAmount < 3, c.hurt);
    game->clear();
  }
}

TEST_F(Enemies, AKilledWebSpiderStopsWhereItIsAndGoesWithItsWebWhenTheExplosionHasPlayed) {
  open(room(object("Hero", 60, 391) + object("SpiderOnWeb", 350, 300, {{"length", "number", "4.5"}})));
  SpiderOnWeb* spider = find<SpiderOnWeb>();
  // About 53 px of climbing at 2.67 px a tick, so the spider dies between its ends, where both a
  // further move and a change in the thread would show.
  ticks(20);
  // Fetched before the death, because the spider lets go of its web and web() gives null once it
  // is destroyed.
  Web* web = webOf(*spider);
  const std::int32_t pieces = web->length();
  const std::uint32_t state = spider->clip->currentState();
  spider->dead();
  const double at = spider->y();
  ticks(10);
  EXPECT_DOUBLE_EQ(spider->y(), at);
  EXPECT_EQ(web->length(), pieces) << "the thread keeps its length";
  EXPECT_EQ(spider->clip->currentState(), state) << "no dead pose";
  // Unlike the walking spider, this one keeps its clip running through the explosion.
  EXPECT_FALSE(spider->clip->stopped);
  ASSERT_GT(ticksUntil([&] { return spider->isDestroyed(); }), 0);
  EXPECT_TRUE(web->isDestroyed());
  EXPECT_EQ(spider->web(), nullptr);
}

TEST_F(Enemies, AWebGivesItsPicturesBackAtEveryLevelClear) {
  const std::string level = room(object("Hero", 60, 391) + object("SpiderOnWeb", 350, 380, {{"length", "number", "10"}}));
  open(level);
  // The climb shortens the thread while the level runs, so pieces go out of use before the clear
  // as well as during it.
  ticks(30);
  game->clear();
  // The first round fills the pool and sets the mark. After each later round it must be exactly as
  // full: fewer would mean that pictures were kept, more that extra ones were made.
  const std::size_t spare = tavik::TK_SpriteView::poolLength();
  for (int i = 0; i < 3; ++i) {
    open(level);
    ticks(30);
    game->clear();
    EXPECT_EQ(tavik::TK_SpriteView::poolLength(), spare) << "round " << i;
  }
}

}  // namespace
}  // namespace flow
