// The spitter and its bullets in small rooms of the game: bursts and their timing, where bullets
// leave and fly, what they hurt, kill and burst on, and how spitters and bullets end.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "physics/Shape.h"
#include "script/objects/EnemiesFixture.h"
#include "script/objects/characters/Spider.h"
#include "script/objects/characters/Spitter.h"
#include "script/objects/gear/Bullet.h"
#include "tavik/platform/data/TK_ObjectsGrid.h"

namespace flow {
namespace {

using script::Bullet;
using script::Spitter;

// A flat spitter's origin standing on the floor: its disc (radius 30) 8 px below it.
constexpr int ON_FLOOR = 420 - 38;

// The sound notices an object raises, by game tick.
struct Notices {
  // Each entry takes the value the counter has when the sound is raised, because the closure holds
  // a reference to it. The closure also holds this object's address, so both this object and the
  // counter must stay in place for as long as the source can still raise sounds.
  void watch(script::GameObjectWithSound& source, const int& tick) {
    source.onPlaySound().add(tavik::TK_Signal<const script::SoundRecord&>::Callback::closure(
        [this, &tick](const script::SoundRecord& r) { heard.push_back({tick, r.soundClass}); }));
  }
  // Keeps the order in which the sounds were heard, with a tick repeated if the sound came twice
  // in it.
  std::vector<int> ticksOf(const std::string& sound) const {
    std::vector<int> out;
    for (const auto& [tick, name] : heard)
      if (name == sound) out.push_back(tick);
    return out;
  }
  std::vector<std::pair<int, std::string>> heard;
};

// Two ways of passing time are mixed here: run() advances the counter that stamps the notices,
// while ticks() and ticksUntil() leave it alone. A test that compares notice ticks must therefore
// step with run() only.
class Spitters : public Enemies {
 protected:
  // Ticks counted from the level's start.
  void run(int n) {
    for (int i = 0; i < n; ++i) {
      // Counted before the update, so a sound raised in the first update is stamped 1, not 0.
      ++tick;
      ticks(1);
    }
  }
  // Every live bullet of the world.
  std::vector<Bullet*> bullets() const {
    // A bullet can be reached through the grid as well as through one of the three lists, so those
    // from the lists are added only if not found yet. A burst bullet is still returned until it is
    // destroyed.
    std::vector<Bullet*> found;
    for (tavik::TK_GameObject* o : game->core()->objectsGrid->getAllObjects())
      if (auto* b = dynamic_cast<Bullet*>(o); b && !b->isDestroyed()) found.push_back(b);
    for (tavik::TK_ObjectList* list : {&game->hotObjects, &game->dynamicObjects, &game->staticObjects})
      for (tavik::TK_GameObject* o = list->firstItem; o; o = o->next)
        if (auto* b = dynamic_cast<Bullet*>(o); b && std::find(found.begin(), found.end(), b) == found.end())
          found.push_back(b);
    return found;
  }
  int tick = 0;
  Notices notices;
};

// The values are written as level text, the boolean as 1 or 0. Further variables follow the three
// fixed ones in the order given.
std::vector<Var> burst(int delay, int amount, bool atStart, std::vector<Var> more = {}) {
  std::vector<Var> v = {{"delay", "number", std::to_string(delay)},
                        {"amount", "number", std::to_string(amount)},
                        {"spitAtStart", "boolean", atStart ? "1" : "0"}};
  v.insert(v.end(), more.begin(), more.end());
  return v;
}

struct BurstCase {
  const char* name;
  std::vector<Var> variables;
  std::vector<int> spits;  // the ticks of the first bullets (Spit notices) from the level's start
};

// Traced for delay 60: the switch comes on update 61, the bullet on 81, the pass ends on 104, the
// next switch comes on 165 and the second bullet on 185. Passes of one burst follow each other
// without idling, so their bullets are 23 + 21 = 44 ticks apart: 21, 65, 109.
TEST_F(Spitters, ASpitterIdlesForItsDelayThenFiresOneBulletOnFrame21OfEachPassOfItsBurst) {
  // The spitter is updated from the first tick. A switch shows frame 1 at once, so frame 21 comes
  // 20 updates later and the pass ends on the 23rd update after the bullet; idle, the switch comes
  // on the update after `delay` idle ones.
  const std::vector<BurstCase> cases = {
      {"delay 60: spits on the 61st update", burst(60, 1, false), {61 + 20, 61 + 20 + 23 + 61 + 20}},
      {"spitAtStart: the spit state from creation", burst(60, 1, true), {21, 21 + 23 + 61 + 20}},
      {"amount 3: three passes, then idle", burst(10, 3, true), {21, 65, 109, 109 + 23 + 11 + 20}},
      {"amount 0 acts as 1", burst(10, 0, true), {21, 21 + 23 + 11 + 20}},
  };
  for (const BurstCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture object, so the counter and the record have to start over with
    // each level.
    tick = 0;
    notices = {};
    // The hero behind the spitter, out of its line of fire.
    open(room(object("Hero", 650, 391) + object("Spitter", 450, ON_FLOOR, c.variables)));
    Spitter* spitter = find<Spitter>();
    ASSERT_NE(spitter, nullptr);
    notices.watch(*spitter, tick);
    run(c.spits.back() + 5);
    std::vector<int> spits = notices.ticksOf("Spit");
    // Drops only surplus bullets at the end. The minimum keeps a short list short, where a plain
    // resize would pad it with zeros. An extra bullet before the last expected one shifts the list
    // and still fails.
    spits.resize(std::min(spits.size(), c.spits.size()));
    EXPECT_EQ(spits, c.spits);
    game->clear();
  }
}

// Velocities are in pixels per second and y grows downwards, so a vy of -250 flies up.
struct ShotCase {
  const char* name;
  bool flipH, flipV, vertical;
  double dx, dy;    // the bullet's spawn point from the spitter's origin
  double vx, vy;    // its velocity
  double bodyDy;    // the disc's centre below the origin
  std::uint32_t idle, spit;  // the clip's states
};

// The delay of 1000 ticks keeps each spitter idle until the test itself switches it, so the idle
// clip state can be checked before the spit state.
TEST_F(Spitters, ASpitterFiresWhereItsNozzlePointsFromItsSpawnPoint) {
  const std::vector<ShotCase> cases = {
      {"flat: left", false, false, false, -50, 7, -250, 0, 8, 1, 2},
      {"flat, flipped: right", true, false, false, 50, 7, 250, 0, 8, 1, 2},
      {"flat, flipped vertically: still left", false, true, false, -50, 7, -250, 0, 8, 1, 2},
      {"upright: up", false, false, true, -5, -38, 0, -250, 8, 4, 5},
      {"upright, hanging (flipped vertically): down", false, true, true, -5, 38, 0, 250, -8, 4, 5},
  };
  for (const ShotCase& c : cases) {
    SCOPED_TRACE(c.name);
    tick = 0;
    notices = {};
    open(room(object("Hero", 650, 391) +
              flipped(object("Spitter", 300, 200, burst(1000, 1, false, {{"isVertical", "boolean", c.vertical ? "1" : "0"}})),
                      c.flipH, c.flipV)));
    Spitter* spitter = find<Spitter>();
    ASSERT_NE(spitter, nullptr);
    EXPECT_EQ(spitter->clip->currentState(), c.idle);
    // The disc's offset is in the body's own frame. Turning it into world coordinates shows that
    // only the hanging spitter has its disc above the origin, at 200 - 8 = 192.
    const physics::Vec2 centre = spitter->body->localToWorld(spitter->body->shapes()[0]->offset());
    EXPECT_DOUBLE_EQ(centre.x, 300);
    EXPECT_DOUBLE_EQ(centre.y, 200 + c.bodyDy);
    EXPECT_DOUBLE_EQ(spitter->body->shapes()[0]->radius(), Spitter::RADIUS);
    // Switched by hand, which skips the long delay and leaves only the updates up to the bullet's
    // frame.
    spitter->setState(Spitter::SPIT);
    EXPECT_EQ(spitter->clip->currentState(), c.spit);
    // The loop below ends on the tick of the first sound, so the bullet is read where it was born,
    // before it has moved. The limit of 60 ticks ends the loop if no sound comes.
    notices.watch(*spitter, tick);
    while (notices.heard.empty() && tick < 60) run(1);
    std::vector<Bullet*> fired = bullets();
    ASSERT_EQ(fired.size(), 1u);
    Bullet* bullet = fired.front();
    EXPECT_DOUBLE_EQ(bullet->x(), 300 + c.dx);
    EXPECT_DOUBLE_EQ(bullet->y(), 200 + c.dy);
    EXPECT_DOUBLE_EQ(bullet->body->velocity().x, c.vx);
    EXPECT_DOUBLE_EQ(bullet->body->velocity().y, c.vy);
    // One number is kept, the coordinate along the line of flight: x for a flat spitter (300 - 50
    // = 250), y for an upright one (200 - 38 = 162).
    EXPECT_EQ(bullet->startPosition, c.vertical ? 200 + c.dy : 300 + c.dx);
    EXPECT_EQ(bullet->sortingPriority, 6u) << "in front of the enemies";
    run(10);
    // Ten ticks at 45 per second cover 250 * 10 / 45, about 55.6 px, so the bullet going left from
    // 250 is then near 194.4.
    EXPECT_NEAR(bullet->x(), 300 + c.dx + c.vx * 10 / 45, 1e-6) << "neither gravity nor anything else slows it";
    EXPECT_NEAR(bullet->y(), 200 + c.dy + c.vy * 10 / 45, 1e-6);
    game->clear();
  }
}

struct HitCase {
  const char* name;
  std::string objects;
  double health;   // the hero's afterwards
  int deadEnemies;  // besides the firing spitter
};

// Each firing spitter has one pass and then a delay of 1000 ticks, so no second bullet disturbs
// the counts of a case.
TEST_F(Spitters, ABulletHurtsTheHeroKillsAnEnemyBurstsAnotherBulletAndStopsWhereItTouched) {
  const std::string leftward = object("Spitter", 500, ON_FLOOR, burst(1000, 1, true));
  const std::vector<HitCase> cases = {
      {"the hero: half a heart", object("Hero", 250, 391) + leftward, 2.5, 0},
      {"a spider: dead", object("Hero", 40, 391) + object("Spider", 250, 385, {{"enableMove", "boolean", "0"}}) + leftward,
       3, 1},
      {"another spitter: dead", object("Hero", 40, 391) + object("Spitter", 200, ON_FLOOR, {{"delay", "number", "1000"}}) + leftward,
       3, 1},
      {"a bullet: both burst, in the middle", object("Hero", 40, 391) + leftward +
           flipped(object("Spitter", 150, ON_FLOOR, burst(1000, 1, true)), true, false), 3, 0},
      {"the floor: only the bullet",
       object("Hero", 40, 391) + flipped(object("Spitter", 350, 150, burst(1000, 1, true, {{"isVertical", "boolean", "1"}})),
                                         false, true),
       3, 0},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    tick = 0;
    open(room(c.objects));
    std::vector<Bullet*> flying;
    // The pointers are taken on the tick the first bullets appear and kept from then on. Two
    // facing spitters have the same settings and fire together, so one reading holds both bullets.
    const int fired = ticksUntil([&] {
      flying = bullets();
      return !flying.empty();
    });
    ASSERT_GT(fired, 0);
    ASSERT_GT(ticksUntil([&] {
                for (Bullet* b : flying)
                  if (!b->burst()) return false;
                return true;
              }),
              0);
    for (Bullet* b : flying) {
      EXPECT_TRUE(b->bodies.empty()) << "out of the world";
      EXPECT_EQ(b->body, nullptr);
      EXPECT_EQ(explosions(*b), 1);
      EXPECT_DOUBLE_EQ(b->burstEffect->scaleX(), Bullet::BURST_SCALE);
    }
    if (flying.size() == 2) {
      // The bullets start at 150 + 50 = 200 and 500 - 50 = 450 and fly towards each other at the
      // same speed. The sum of their x therefore stays 650, which puts the meeting point near 325.
      EXPECT_NEAR(flying[0]->x() + flying[1]->x(), 150 + 50 + 500 - 50, 12) << "they met halfway";
    }
    const double stoppedAt = flying.front()->x();
    ticks(3);
    EXPECT_DOUBLE_EQ(flying.front()->x(), stoppedAt) << "a burst bullet stays where it burst";
    EXPECT_DOUBLE_EQ(game->healthAmount, c.health);
    int dead = -1;  // the firing spitter is alive
    for (script::Monster* m : all<script::Monster>()) dead += m->isDead ? 1 : 0;
    // The start at -1 and the 1 added here cancel out, so this compares the plain number of dead
    // monsters in the room. A firing spitter that died would be counted too and fail the case.
    EXPECT_EQ(dead + 1, c.deadEnemies);
    ASSERT_GT(ticksUntil([&] { return flying.front()->isDestroyed(); }), 0) << "its explosion ends it";
    game->clear();
  }
}

// Both disc centres lie at y 382 + 8 = 390, and the bullet at x 330 is 30 px from each, exactly
// the discs' radius.
TEST_F(Spitters, ABulletTouchingTwoBodiesInOneStepBurstsOnce) {
  // The bullet overlaps the discs of both spitters from its first step on.
  open(room(object("Hero", 40, 391) + object("Spitter", 300, ON_FLOOR, {{"delay", "number", "1000"}}) +
            object("Spitter", 360, ON_FLOOR, {{"delay", "number", "1000"}}) + object("Bullet", 330, 390)));
  std::vector<Bullet*> placed = bullets();
  ASSERT_EQ(placed.size(), 1u);
  Bullet* bullet = placed.front();
  notices.watch(*bullet, tick);
  run(3);
  EXPECT_TRUE(bullet->burst());
  EXPECT_EQ(explosions(*bullet), 1);
  EXPECT_EQ(notices.ticksOf("SpitEffect").size(), 1u);
  int dead = 0;
  for (Spitter* s : all<Spitter>()) dead += s->isDead ? 1 : 0;
  EXPECT_EQ(dead, 1) << "out of the world after the first contact, it touches nothing more";
  // A further collision reported after the burst must change nothing, so the explosion count is
  // checked again.
  bullet->onCollide();
  EXPECT_EQ(explosions(*bullet), 1);
}

TEST_F(Spitters, ABulletEndsAtOnceWhenItsViewLeavesTheScreenOrWhenItIsBornOffIt) {
  // Fired left from the room's left end; another placed in the room east of the shown one.
  Room shown{0, 0, floorRows(), object("Hero", 650, 391) + object("Spitter", 80, ON_FLOOR, burst(1000, 1, true)), true};
  Room east{1, 0, floorRows(), object("Bullet", 350, 300), false};
  open(level({shown, east}, 2, 1));
  // Read before any tick, when the spitter has not fired yet, so the one bullet found is the one
  // placed in the east room.
  std::vector<Bullet*> born = bullets();
  ASSERT_EQ(born.size(), 1u);
  Bullet* offScreen = born.front();
  ticks(2);
  EXPECT_TRUE(offScreen->isDestroyed()) << "born off the screen, it could never fly";
  Bullet* fired = nullptr;
  // The placed bullet is destroyed by now and bullets() leaves it out, so the first one found is
  // the spitter's.
  ASSERT_GT(ticksUntil([&] {
              std::vector<Bullet*> b = bullets();
              fired = b.empty() ? nullptr : b.front();
              return fired != nullptr;
            }),
            0);
  int seen = 0;
  // The limit keeps a bullet that never ends from hanging the test.
  while (!fired->isDestroyed() && seen < 200) {
    EXPECT_TRUE(fired->isAdded());
    ++seen;
    ticks(1);
  }
  EXPECT_TRUE(fired->isDestroyed());
  // Born at 80 - 50 = 30 and moving about 5.6 px a tick, the bullet is inside these two bounds
  // from its fourth to its eighth tick of flight.
  EXPECT_LT(fired->x(), 9) << "gone as its picture left the screen";
  EXPECT_GT(fired->x(), -20);
}

TEST_F(Spitters, AKilledSpitterFiresNoMoreAndItsPictureGoesTenTicksLater) {
  open(room(object("Hero", 650, 391) + object("Spitter", 400, ON_FLOOR, burst(0, 5, true))));
  Spitter* spitter = find<Spitter>();
  notices.watch(*spitter, tick);
  // Stops between the first bullet on tick 21 and the second, due on tick 65, so the spitter is
  // killed in the middle of its burst.
  run(30);
  ASSERT_EQ(notices.ticksOf("Spit").size(), 1u);
  spitter->dead();
  run(9);
  ASSERT_NE(spitter->clip, nullptr);
  // The clip state equals SPIT only for a flat spitter like this one. An upright one shows state
  // 5.
  EXPECT_EQ(spitter->clip->currentState(), static_cast<std::uint32_t>(Spitter::SPIT)) << "no dead pose";
  run(1);
  EXPECT_EQ(spitter->clip, nullptr);
  EXPECT_EQ(explosions(*spitter), 1);
  // Runs on to tick 100, well past tick 65, where the second pass would have fired.
  run(60);
  EXPECT_EQ(notices.ticksOf("Spit").size(), 1u);
  EXPECT_TRUE(spitter->isDestroyed());
}

// With a delay of 0 the spitter would switch on its first update, so a timer still at 0 and the
// idle state after 120 ticks show that it was not updated.
TEST_F(Spitters, ASpitterOffTheScreenNeitherIdlesNorFires) {
  Room shown{0, 0, floorRows(), object("Hero", 350, 391), true};
  Room east{1, 0, floorRows(), object("Spitter", 350, ON_FLOOR, burst(0, 1, false)), false};
  open(level({shown, east}, 2, 1));
  Spitter* spitter = find<Spitter>();
  ASSERT_NE(spitter, nullptr);
  ticks(120);
  EXPECT_EQ(spitter->timer, 0);
  EXPECT_EQ(spitter->state(), Spitter::IDLE);
  EXPECT_TRUE(bullets().empty());
}

TEST_F(Spitters, ASpitterShowsItsHornsAndItsSpikedNoseAsTheLevelSetsThem) {
  open(room(object("Hero", 650, 391) +
            object("Spitter", 200, ON_FLOOR, {{"hasHorns", "boolean", "1"}, {"noseSpikes", "boolean", "1"}}) +
            object("Spitter", 450, ON_FLOOR)));
  // The checks below rely on the spitters coming in the order in which the level lists them.
  std::vector<Spitter*> spitters = all<Spitter>();
  ASSERT_EQ(spitters.size(), 2u);
  EXPECT_EQ(spitters[0]->monsterBody->currentFrame(), 2u);
  EXPECT_EQ(spitters[0]->monsterNose->currentFrame(), 2u);
  EXPECT_EQ(spitters[1]->monsterBody->currentFrame(), 1u);
  EXPECT_EQ(spitters[1]->monsterNose->currentFrame(), 1u);
  EXPECT_TRUE(spitters[0]->hasHorns());
  EXPECT_TRUE(spitters[0]->noseSpikes());
  ticks(100);
  EXPECT_EQ(spitters[0]->monsterBody->currentFrame(), 2u) << "the body bone stays where it is put";
}

}  // namespace
}  // namespace flow
