/*
 * Exercises stepping a space and the callbacks it makes: rolling friction, pre-listeners that
 * accept or ignore a pair, reports of begin, ongoing and end, changes made from inside handlers,
 * errors thrown by them, and repeatable results. Small recorder structs are bound to listeners by
 * address, so they have to outlive the steps that call them. A pre-listener's answer decides
 * whether a pair collides, and the listeners then hear what became of it. The determinism tests
 * build whole scenes, let handlers disturb them and compare the final states bit by bit through
 * `stateHash`.
 */
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "PhysicsFixture.h"
#include "physics/PivotJoint.h"
#include "runtime/Errors.h"

namespace physics_test {
namespace {

// Tags that match listeners to bodies. A body may carry several of them, and one without a tag is
// still found by `CallbackType::any()`.
const CallbackType kHero(0);
const CallbackType kGround(1);
const CallbackType kPlatform(2);
const CallbackType kSwitch(3);
const CallbackType kSensor(4);

// A floor from x 0 to 1400 at y 500 with a one-cell step at its left end: one composed outline.
const std::vector<Vec2> kFloor = {{0, 430}, {70, 430}, {70, 500}, {1400, 500}, {1400, 570}, {0, 570}};

// `events` and `contacts` grow together, so the same index in both belongs to the same report.
// Bodies are kept as raw pointers: the test must hold them for as long as it looks at them.
struct Log {
  std::vector<std::pair<InteractionEvent, std::pair<Body*, Body*>>> events;
  std::vector<std::vector<Contact>> contacts;
  void record(const InteractionReport& r) {
    events.push_back({r.event, {&r.first, &r.second}});
    // Copies the contacts, so they can be examined after the handler has returned.
    contacts.emplace_back(r.contacts.begin(), r.contacts.end());
  }
  int count(InteractionEvent e) const {
    int n = 0;
    for (auto& x : events) n += x.first == e;
    return n;
  }
};

// The listener keeps the address of `log`, which must therefore stay alive and in place while the
// listener can be called.
InteractionListener listen(Log& log, InteractionEvent e, InteractionKind k, CallbackType a, CallbackType b) {
  return {e, k, a, b, InteractionHandler::bind<&Log::record>(&log)};
}

using Rolling = PhysicsFixture;

TEST_F(Rolling, BallOnComposedGroundStopsUnderRollingFrictionOnly) {
  // Runs the same scene with a given rolling friction in a space of its own. The returned pointer
  // keeps the ball alive after that space is gone.
  auto roll = [&](double rolling) {
    Space s;
    s.setGravity({0, 980});
    BodyPtr g = Body::create(BodyType::Static);
    for (auto& piece : ConvexSplit::split(kFloor).pieces) g->addPolygon(piece, Material::create(0.05, 1, 1, 2, rolling));
    s.add(g);
    BodyPtr b = Body::create();
    b->addCircle(29).setMaterial(Material::create(0, 1, 1, 1, rolling));
    b->setMass(6);
    b->setPosition({200, 471});
    b->setVelocity({300, 0});
    // Speed divided by radius, about 10.3 rad/s, is rolling without slipping, so sliding friction
    // has nothing to brake and only the rolling friction makes a difference.
    b->setAngularVelocity(300.0 / 29);
    s.add(b);
    // 900 steps are 20 s. At an unbraked 300 px/s that is far more than the 1200 px left to the
    // floor's end.
    for (int i = 0; i < 45 * 20; ++i) s.step(kStep);
    return b;
  };
  BodyPtr braked = roll(3);
  EXPECT_NEAR(braked->velocity().x, 0.0, 0.5);
  EXPECT_NEAR(braked->angularVelocity(), 0.0, 0.05);
  EXPECT_NEAR(braked->position().y, 471, 1.0);  // still on the floor
  EXPECT_LT(braked->position().x, 1300);
  BodyPtr free = roll(0);
  EXPECT_GT(free->position().x, 1300);  // rolled off the end
}

using Listeners = PhysicsFixture;

// `normal` runs from the listener's first body to its second, or the other way when `swapped` is
// set. A ball rising from below has an upward normal toward the platform, so unswapped the test
// reads true == false and the pair is ignored. A ball landing from above gives false == false and
// is accepted.
PreAnswer oneWay(const PreReport& r) {
  // Accept when the normal from the moving body toward the platform points down.
  return (r.normal.y < 0) == r.swapped ? PreAnswer::Accept : PreAnswer::Ignore;
}

TEST_F(Listeners, OneWayPlatformIsPassedFromBelowAndLandedOnFromAbove) {
  BodyPtr platform = Body::create(BodyType::Static);
  platform->addBox(140, 10, {0, 0});
  platform->setPosition({500, 300});  // top at 295
  platform->addCallbackType(kPlatform);
  space.add(platform);
  space.addPreListener({InteractionKind::Collision, CallbackType::any(), kPlatform, PreHandler::function(&oneWay)});
  BodyPtr b = ball({500, 400});
  // Gravity allows a rise of about 700 * 700 / (2 * 980) = 250 px, from 400 to about 150, enough
  // to clear the platform and fall back onto it.
  b->setVelocity({0, -700});
  double highest = 1e9;
  bool sawIgnoredPass = false;
  for (int i = 0; i < 200; ++i) {
    space.step(kStep);
    highest = std::min(highest, b->position().y);
    // Passing `true` includes ignored pairs, which the plain call leaves out; that is how the
    // passage can be noticed while it happens.
    auto all = b->interactions(true);
    if (!all.empty() && all[0].ignored) {
      sawIgnoredPass = true;
      EXPECT_TRUE(b->interactions().empty());  // an ignored pair is no ground
    }
  }
  EXPECT_TRUE(sawIgnoredPass);
  EXPECT_LT(highest, 295 - 29);             // went right through
  // The platform's top less the radius: 295 - 29 = 266.
  EXPECT_NEAR(b->position().y, 266, 1.0);   // and came to rest on top
  EXPECT_NEAR(b->velocity().y, 0, 1.0);
  auto now = b->interactions();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].other, platform.get());
  ASSERT_FALSE(now[0].contacts.empty());
  EXPECT_GT(now[0].contacts[0].normal.y, 0.9);  // from the ball down to the platform
  EXPECT_NEAR(now[0].contacts[0].point.y, 295, 1.0);
}

// The body has two circles that touch the same floor, so a count per shape would report two
// begins.
TEST_F(Listeners, CountsOneInteractionPerBodyPairWhateverTheShapes) {
  BodyPtr floor = ground({{0, 500}, {1000, 500}, {1000, 560}, {0, 560}});
  floor->addCallbackType(kGround);
  BodyPtr bell = Body::create();
  bell->addCircle(20, {-40, 0});
  bell->addCircle(20, {40, 0});
  // The circles' bottoms are at 490, 10 px above the floor, so the fall takes about 7 of the 60
  // steps and leaves over 50 for the ongoing reports.
  bell->setPosition({500, 470});
  bell->addCallbackType(kHero);
  space.add(bell);
  Log log;
  for (auto e : {InteractionEvent::Begin, InteractionEvent::Ongoing, InteractionEvent::End})
    space.addListener(listen(log, e, InteractionKind::Collision, kGround, kHero));
  run(60);
  EXPECT_EQ(log.count(InteractionEvent::Begin), 1);
  EXPECT_GE(log.count(InteractionEvent::Ongoing), 50);
  EXPECT_EQ(log.count(InteractionEvent::End), 0);
  EXPECT_EQ(log.events.front().second.first, floor.get());  // in the listener's order
  EXPECT_EQ(log.contacts.back().size(), 2u);                // both circles rest on the floor
  for (const Contact& c : log.contacts.back()) EXPECT_LT(c.normal.y, -0.9);  // floor -> bell: up
  // Lifted straight off the floor. In the 5 steps that follow it falls only a few px, so the pair
  // ends and no new one begins.
  bell->setPosition({500, 100});
  run(5);
  EXPECT_EQ(log.count(InteractionEvent::Begin), 1);
  EXPECT_EQ(log.count(InteractionEvent::End), 1);
  // An end report has no contacts, as the bodies no longer touch.
  EXPECT_TRUE(log.contacts.back().empty());
  EXPECT_EQ(log.events.back().first, InteractionEvent::End);
}

// One sensor and two balls are heard by six listeners that differ in type, order or kind. Which
// body is `first` follows the listener's own order of types, not the order in which the bodies
// were added.
TEST_F(Listeners, MatchEveryCallbackTypeOfABodyAndAnyBody) {
  BodyPtr zone = Body::create(BodyType::Static);
  zone->addBox(200, 100).setSensor(true);
  zone->setPosition({500, 500});
  zone->addCallbackType(kSensor);
  space.add(zone);
  BodyPtr hero = ball({450, 380}, 20);
  hero->addCallbackType(kHero);
  // With a second type on the same body, a listener for either type hears it.
  hero->addCallbackType(kSwitch);
  BodyPtr plain = ball({550, 380}, 20);
  Log byHero, bySwitch, anyFirst, anySecond, wrongType, wrongKind;
  const InteractionEvent begin = InteractionEvent::Begin;
  const InteractionKind sensor = InteractionKind::Sensor;
  space.addListener(listen(byHero, begin, sensor, kHero, kSensor));
  space.addListener(listen(bySwitch, begin, sensor, kSwitch, kSensor));
  space.addListener(listen(anyFirst, begin, sensor, CallbackType::any(), kSensor));
  space.addListener(listen(anySecond, begin, sensor, kSensor, CallbackType::any()));
  // Neither ball carries `kGround`, so this one must stay silent. The next has the right types but
  // asks for a collision, which a sensor overlap is not.
  space.addListener(listen(wrongType, begin, sensor, kGround, kSensor));
  space.addListener(listen(wrongKind, begin, InteractionKind::Collision, kHero, kSensor));
  // The balls start 50 px above the zone and reach it after about 15 steps, so 20 steps leave them
  // inside.
  run(20);
  EXPECT_EQ(zone->interactions().size(), 2u);  // sensors report the bodies inside
  ASSERT_EQ(byHero.events.size(), 1u);
  EXPECT_EQ(byHero.events[0].second, std::make_pair(hero.get(), zone.get()));
  EXPECT_EQ(bySwitch.events.size(), 1u);
  ASSERT_EQ(anyFirst.events.size(), 2u);
  ASSERT_EQ(anySecond.events.size(), 2u);
  for (auto& e : anySecond.events) EXPECT_EQ(e.second.first, zone.get());
  EXPECT_TRUE(wrongType.events.empty());
  EXPECT_TRUE(wrongKind.events.empty());
  ASSERT_FALSE(anySecond.contacts[0].empty());
  EXPECT_LT(anySecond.contacts[0][0].normal.y, 0);  // zone -> ball, which came from above
}

TEST_F(Listeners, RegisterOnceAndStopWhenRemoved) {
  BodyPtr floor = ground({{0, 500}, {1000, 500}, {1000, 560}, {0, 560}});
  floor->addCallbackType(kGround);
  ball({500, 460});
  Log log;
  Log once;
  // `l` and the listener in `once` name the same types in opposite order and so hear the same
  // events. Since `l` is added twice and the other once, equal counts prove that the second add
  // had no effect.
  auto l = listen(log, InteractionEvent::Ongoing, InteractionKind::Collision, CallbackType::any(), kGround);
  space.addListener(l);
  space.addListener(l);
  space.addListener(listen(once, InteractionEvent::Ongoing, InteractionKind::Collision, kGround, CallbackType::any()));
  EXPECT_TRUE(space.hasListener(l));
  run(30);
  std::size_t seen = log.events.size();
  EXPECT_GE(seen, 10u);
  EXPECT_EQ(seen, once.events.size());  // one call per step, not two
  space.removeListener(l);
  EXPECT_FALSE(space.hasListener(l));
  run(10);
  EXPECT_EQ(log.events.size(), seen);
}

// Takes the first body out of the space while its own begin report is being delivered.
struct Remover {
  Space* space;
  void onBegin(const InteractionReport& r) { space->remove(r.first); }
};

// Both heroes are removed by their first begin. Later listeners for that event and for ongoing
// contact must hear nothing, yet an end is still due for each begin.
TEST_F(Listeners, HandlersMayRemoveBodiesAndTheirInteractionsEnd) {
  BodyPtr floor = ground({{0, 500}, {1000, 500}, {1000, 560}, {0, 560}});
  floor->addCallbackType(kGround);
  BodyPtr b = ball({500, 400});
  b->addCallbackType(kHero);
  BodyPtr other = ball({700, 400});
  other->addCallbackType(kHero);
  Remover remover{&space};
  Log after, ongoing, ended;
  // Must be added before `after`, because listeners run in the order they were added; the other
  // way round `after` would hear the begin before the removal.
  space.addListener({InteractionEvent::Begin, InteractionKind::Collision, kHero, kGround,
                     InteractionHandler::bind<&Remover::onBegin>(&remover)});
  space.addListener(listen(after, InteractionEvent::Begin, InteractionKind::Collision, kHero, kGround));
  space.addListener(listen(ongoing, InteractionEvent::Ongoing, InteractionKind::Collision, kHero, kGround));
  space.addListener(listen(ended, InteractionEvent::End, InteractionKind::Collision, kHero, kGround));
  run(60);
  EXPECT_FALSE(b->inSpace());
  EXPECT_FALSE(other->inSpace());
  EXPECT_TRUE(after.events.empty());  // the body had left before the next handler
  EXPECT_TRUE(ongoing.events.empty());
  ASSERT_EQ(ended.events.size(), 2u);
  EXPECT_TRUE(floor->interactions().empty());
  // Back in, the ball lands again and is taken out again.
  space.add(b);
  // The ball kept the position at which it was taken out, at the floor, so two steps are enough
  // for a new begin, a new removal and a third end.
  run(2);
  EXPECT_FALSE(b->inSpace());
  EXPECT_EQ(ended.events.size(), 3u);
}

// Changes the space from inside a step, where it is locked. Doing each change twice shows that a
// repeated request is harmless, and `out` is one of the two bodies being judged at that moment.
struct Juggler {
  Space* space;
  // Shared ownership keeps both bodies alive whether or not the space holds them.
  BodyPtr out;
  BodyPtr in;
  int calls = 0;
  PreAnswer onPre(const PreReport&) {
    ++calls;
    EXPECT_TRUE(space->locked());
    space->remove(out);
    space->remove(out);
    space->add(in);
    space->add(in);
    in->setAllowMovement(false);  // applied when the step returns
    // Changing the shapes of a body that is still waiting to be added must work as well.
    in->addCircle(5, {0, 20});
    return PreAnswer::Accept;
  }
};

TEST_F(Listeners, AddAndRemoveDuringAStepAreQueuedAndIdempotent) {
  BodyPtr floor = ground({{0, 500}, {1000, 500}, {1000, 560}, {0, 560}});
  floor->addCallbackType(kGround);
  BodyPtr b = ball({500, 472});  // 1 px into the floor
  BodyPtr spare = Body::create();
  spare->addCircle(10);
  spare->setPosition({100, 100});
  Juggler j{&space, b, spare};
  space.addPreListener({InteractionKind::Collision, CallbackType::any(), kGround, PreHandler::bind<&Juggler::onPre>(&j)});
  run(3);
  // The removed ball's pair is gone after the first step, so three steps ask only once.
  EXPECT_EQ(j.calls, 1);
  EXPECT_FALSE(b->inSpace());
  EXPECT_TRUE(spare->inSpace());
  // Disallowing movement from the handler has taken effect by now: the body is in the space but
  // gravity and contacts do not drive it.
  EXPECT_FALSE(spare->isSimulated());
  space.remove(b);  // already out
  space.add(spare);  // already in
  EXPECT_EQ(space.bodies().size(), 3u);  // ground body, floor, spare
  run(3);
  EXPECT_EQ(spare->position().y, 100);  // driven, so gravity leaves it
}

struct Thrower {
  PreAnswer onPre(const PreReport&) { throw std::runtime_error("rule failed"); }
};

// The ball starts 1 px inside the floor, so the first step already asks the pre-listener. The
// error must reach the caller and still leave the space unlocked, or no later change could be
// applied directly.
TEST_F(Listeners, AnErrorInAPreListenerComesOutOfTheStep) {
  ground({{0, 500}, {1000, 500}, {1000, 560}, {0, 560}})->addCallbackType(kGround);
  ball({500, 472});
  Thrower t;
  space.addPreListener({InteractionKind::Collision, CallbackType::any(), kGround, PreHandler::bind<&Thrower::onPre>(&t)});
  EXPECT_THROW(space.step(kStep), std::runtime_error);
  EXPECT_FALSE(space.locked());
  space.step(kStep);  // the pair stands; the space goes on
}

// Keeps each report as it came and also its normal turned to run from the listener's first type to
// its second, which makes reports from listeners of opposite order comparable.
struct PreLog {
  std::vector<PreReport> seen;
  std::vector<Vec2> firstToSecond;
  PreAnswer onPre(const PreReport& r) {
    seen.push_back(r);
    firstToSecond.push_back(r.swapped ? -r.normal : r.normal);
    return PreAnswer::Accept;
  }
};

TEST_F(Listeners, ReportPenetrationAndTheSwappedFlag) {
  BodyPtr floor = ground({{0, 500}, {1000, 500}, {1000, 560}, {0, 560}});
  floor->addCallbackType(kGround);
  BodyPtr crate = Body::create();
  crate->setAllowMovement(false);  // driven: the solver leaves the overlap as it is
  crate->addBox(40, 40);
  crate->setPosition({300, 488});  // bottom at 508: 8 px into the floor
  crate->addCallbackType(kHero);
  space.add(crate);
  // Two listeners name the same pair in opposite order. The raw normal is the same for both, so
  // `swapped` is the only thing that tells them which way it points.
  PreLog heroFirst, groundFirst;
  space.addPreListener({InteractionKind::Collision, kHero, kGround, PreHandler::bind<&PreLog::onPre>(&heroFirst)});
  space.addPreListener({InteractionKind::Collision, kGround, kHero, PreHandler::bind<&PreLog::onPre>(&groundFirst)});
  Log log;
  space.addListener(listen(log, InteractionEvent::Begin, InteractionKind::Collision, kHero, kGround));
  run(3);
  // Three steps but one report: a pre-listener is asked when the pair forms and its answer then
  // stands.
  ASSERT_EQ(heroFirst.seen.size(), 1u);
  ASSERT_EQ(groundFirst.seen.size(), 1u);
  EXPECT_NE(heroFirst.seen[0].swapped, groundFirst.seen[0].swapped);
  EXPECT_EQ(heroFirst.seen[0].normal, groundFirst.seen[0].normal);
  EXPECT_NEAR(heroFirst.firstToSecond[0].y, 1.0, 1e-9);    // crate -> floor: down
  EXPECT_NEAR(groundFirst.firstToSecond[0].y, -1.0, 1e-9);  // floor -> crate: up
  ASSERT_EQ(log.events.size(), 1u);
  ASSERT_FALSE(log.contacts[0].empty());
  for (const Contact& c : log.contacts[0]) {
    // The crate's bottom at 488 + 20 = 508 lies 8 px below the floor's top at 500, and the contact
    // point is halfway, at 504.
    EXPECT_NEAR(c.penetration, 8.0, 1e-9);
    EXPECT_NEAR(c.normal.y, 1.0, 1e-9);
    EXPECT_NEAR(c.point.y, 504, 1e-9);
  }
  EXPECT_EQ(crate->position().y, 488);  // a driven body stays where it is put
}

// Kicks a body upward at each begin, so that it lands again and again.
struct Bouncer {
  int hits = 0;
  void onBegin(const InteractionReport& r) {
    ++hits;
    Vec2 v = r.first.velocity();
    r.first.setVelocity({v.x, v.y - 200});
    // Every seventh hit also changes a material in mid-run: hit 7 sets 0.5, hit 14 sets 3. The
    // changes must take effect identically in each run.
    if (hits % 7 == 0) r.first.shapes()[0]->material()->setRollingFriction(hits % 2 ? 0.5 : 3);
  }
};

// The determinism scenes' world: gravity and a static valley of ground (kind 1, kGround).
void addValley(Space& s) {
  s.setGravity({0, 980});
  BodyPtr g = Body::create(BodyType::Static);
  // `stateHash` sorts by `kind`, so each body needs its own number; the scenes number theirs from
  // 10 upward.
  g->userData().kind = 1;
  // Two walls, at x 70 and 930, with a floor between them that slopes down to its lowest point at
  // x 500, so the bodies gather there and keep colliding.
  const std::vector<Vec2> valley = {{0, 200}, {70, 200}, {70, 600}, {500, 700}, {930, 600}, {930, 200}, {1000, 200}, {1000, 760}, {0, 760}};
  for (auto& p : ConvexSplit::split(valley).pieces) g->addPolygon(p, Material::create(0.05, 1, 1, 2, 3));
  g->addCallbackType(kGround);
  s.add(g);
}

// Runs 30 boxes and balls in the valley and returns the hash of their final state. `nudge` shifts
// each start in x, to show how small a difference the hash reveals.
std::uint64_t simulate(double nudge, int steps) {
  Space s;
  addValley(s);
  for (std::uint32_t i = 0; i < 30; ++i) {
    BodyPtr b = Body::create();
    b->userData().kind = 10 + i;
    // Every third body is a box. The circles have radii from 12 to 16, so the contacts are not all
    // alike.
    if (i % 3 == 0)
      b->addBox(30, 30, {}, Material::create(0, 0.1, 0.1, 1, 5));
    else
      b->addCircle(12 + i % 5, {}, Material::create(0.3, 1, 1, 1, 1));
    // x runs from 100 to 883, which is between the walls, and y cycles through four heights.
    b->setPosition({100 + 27.0 * i + nudge, 100 - 13.0 * (i % 4)});
    b->setAngularVelocity(i % 2 ? 3 : -3);
    b->addCallbackType(kHero);
    s.add(b);
  }
  Bouncer bouncer;
  s.addListener({InteractionEvent::Begin, InteractionKind::Collision, kHero, kGround, InteractionHandler::bind<&Bouncer::onBegin>(&bouncer)});
  for (int i = 0; i < steps; ++i) s.step(kStep);
  // Guards the comparison: a scene in which hardly anything touched would be repeatable without
  // proving much.
  EXPECT_GT(bouncer.hits, 30);
  return stateHash(s);
}

// The states are compared as bits with no tolerance, so one rounding difference anywhere in 3000
// steps fails the test.
TEST(Determinism, SameInputsGiveBitIdenticalState) {
  std::uint64_t first = simulate(0, 3000);
  EXPECT_EQ(simulate(0, 3000), first);
  EXPECT_NE(simulate(1e-9, 3000), first);  // the hash does see the state
}

TEST_F(PhysicsFixture, PivotJointHoldsWhileBothBodiesAreIn) {
  BodyPtr bob = ball({400, 300}, 10);
  // The bob starts 100 px to the right of the pivot at the same height, so gravity swings it down
  // at that distance.
  auto pin = PivotJoint::create(space.groundBody(), bob, Vec2{300, 300});
  space.add(pin);
  // Adding the same joint again must change nothing.
  space.add(pin);
  run(90);
  Vec2 d = bob->position() - Vec2{300, 300};
  EXPECT_NEAR(d.length(), 100, 3);
  EXPECT_GT(bob->position().y, 300);  // swung down
  space.remove(bob);
  EXPECT_TRUE(space.contains(*pin));  // rests while the bob is out
  // Put back 400 px below the pivot, four times the joint's length, and given 45 steps, one
  // second, to be pulled in.
  bob->setPosition({300, 700});
  space.add(bob);
  run(45);
  EXPECT_NEAR((bob->position() - Vec2{300, 300}).length(), 100, 5);  // pulled back in
  space.remove(pin);
  run(45);
  EXPECT_GT((bob->position() - Vec2{300, 300}).length(), 150);  // falls freely
}


// A begin listener takes a ball out and puts it back at its spawn point (ending all its contacts at
// once); an end listener spins the other body by the order in which the ends arrive.
struct Juggle {
  Space* space;
  int begins = 0;
  int ends = 0;
  void onBegin(const InteractionReport& r) {
    // Acts on every fourth begin only, which leaves the other contacts time to develop.
    if (++begins % 4) return;
    // Holds the ball across the removal, since the space may have been what kept it alive.
    BodyPtr ball = r.first.shared_from_this();
    space->remove(ball);
    // The drop points run from x 200 to 752 above the valley and depend on the count, so a begin
    // that arrives out of order changes where a ball lands.
    ball->setPosition({200 + 23.0 * (begins % 25), 60});
    space->add(ball);
  }
  void onEnd(const InteractionReport& r) {
    ++ends;
    // The spin, from -3 to 3, depends on how many ends came before, so a different order of ends
    // shows up in the final state. Bodies that are not simulated, such as the ground, are left
    // alone.
    if (r.second.isSimulated()) r.second.setAngularVelocity((ends % 7) - 3);
  }
};

// `count` bodies juggled in the valley for `steps` steps; the listeners leave the space at the end.
std::uint64_t juggleScene(Space& s, std::uint32_t count, int steps) {
  addValley(s);
  for (std::uint32_t i = 0; i < count; ++i) {
    BodyPtr b = Body::create();
    b->userData().kind = 10 + i;
    // Odd bodies are boxes tagged `kPlatform` and even ones balls tagged `kHero`, so the begin
    // listener hears ball against box only. Half of the balls also use continuous collision.
    if (i % 2) {
      b->addBox(34, 34, {}, Material::create(0, 0.4, 0.6, 1, 5));
      b->addCallbackType(kPlatform);
    } else {
      b->addCircle(15, {}, Material::create(0.3, 1, 1, 1, 1));
      b->addCallbackType(kHero);
      b->setContinuousCollision(i % 4 == 0);
    }
    b->setPosition({120 + 19.0 * i, 120 - 40.0 * (i % 3)});
    s.add(b);
  }
  Juggle j{&s};
  const InteractionListener onBegin{InteractionEvent::Begin, InteractionKind::Collision, kHero, kPlatform,
                                    InteractionHandler::bind<&Juggle::onBegin>(&j)};
  const InteractionListener onEnd{InteractionEvent::End, InteractionKind::Collision, kHero, CallbackType::any(),
                                  InteractionHandler::bind<&Juggle::onEnd>(&j)};
  s.addListener(onBegin);
  s.addListener(onEnd);
  for (int i = 0; i < steps; ++i) s.step(kStep);
  // Both listeners hold the address of `j`, which dies with this call, while the caller goes on
  // using the space.
  s.removeListener(onBegin);
  s.removeListener(onEnd);
  // Without enough begins and ends the handlers would hardly have disturbed the scene, and equal
  // hashes would say little.
  EXPECT_GT(j.begins, 40);
  EXPECT_GT(j.ends, 100);
  return stateHash(s);
}

std::uint64_t mutatingScene(std::size_t junk) {
  // Junk of varying sizes first, so that the space's memory lands elsewhere on every run.
  std::vector<std::unique_ptr<char[]>> filler;
  // Sizes vary from 16 to 715 bytes. The blocks live until the function returns, so the scene
  // cannot simply reuse their memory.
  for (std::size_t i = 0; i < junk; ++i) filler.emplace_back(new char[16 + (i * 37) % 700]);
  Space s;
  return juggleScene(s, 40, 900);
}

// Anything ordered by address, such as a container keyed by pointers, would call the handlers in
// another order once the heap is laid out differently, and the hash would change.
TEST(Determinism, MutatingListenersGiveOneFinalStateWhateverTheHeapLayout) {
  std::uint64_t first = mutatingScene(0);
  for (std::size_t junk : {1u, 7u, 61u, 400u, 3000u}) EXPECT_EQ(mutatingScene(junk), first) << junk << " junk blocks first";
}

// The space of a run serves one level after another: what the levels before left in its solver
// must not change how the next one plays.
TEST(Determinism, AClearedSpaceStepsAsANewOne) {
  Space fresh;
  const std::uint64_t first = juggleScene(fresh, 40, 900);

  Space used;
  // Another count of bodies and steps than the run it is compared with. Bodies placed beyond x
  // 1000 miss the valley and just fall, so the space is left with far-off bodies as well as a
  // crowded pile.
  juggleScene(used, 90, 400);
  auto pin = PivotJoint::create(used.groundBody(), used.bodies().back(), Vec2{500, 100});
  used.add(pin);
  // This is the body the joint was just attached to, so `clear` also has to deal with a joint
  // whose body is already out.
  used.remove(used.bodies().back());  // its contacts end outside a step: their reports wait
  Log heard;
  const InteractionListener any = listen(heard, InteractionEvent::End, InteractionKind::Collision,
                                         CallbackType::any(), CallbackType::any());
  used.addListener(any);
  used.clear();
  // The one body left is the space's own ground body.
  EXPECT_EQ(used.bodies().size(), 1u);
  EXPECT_EQ(used.gravity().y, 980);  // the settings stay
  EXPECT_TRUE(used.contains(*used.groundBody()));
  EXPECT_FALSE(used.contains(*pin));
  used.step(kStep);
  EXPECT_TRUE(heard.events.empty());  // the waiting reports went with the bodies
  // Leaves the same listeners as in the fresh space, namely none, before the scene is replayed.
  used.removeListener(any);

  // The empty step taken above must leave no trace either.
  EXPECT_EQ(juggleScene(used, 40, 900), first);
}

// Counts Begin and End per body pair and notes every End that has no open Begin.
struct Pairing {
  // Keyed by address, so the bodies must outlive this map; otherwise a new body could take an old
  // one's address and its count.
  std::map<std::pair<const Body*, const Body*>, int> open;
  int begins = 0;
  int ends = 0;
  int unmatched = 0;
  static std::pair<const Body*, const Body*> key(const InteractionReport& r) {
    // Puts the lower address first, so a pair has one key whichever body is reported first.
    // `std::minmax` returns references to temporaries here; the return type copies the pointers
    // before those die.
    return std::minmax<const Body*>(&r.first, &r.second);
  }
  void onBegin(const InteractionReport& r) {
    ++begins;
    // Above 1 means a second begin before the first had ended.
    if (++open[key(r)] > 1) ++unmatched;
  }
  void onEnd(const InteractionReport& r) {
    ++ends;
    if (--open[key(r)] < 0) ++unmatched;
  }
};

// Fails on a fixed pattern: `onBegin` throws on calls 1, 3, 5 and so on, `onPre` on each third
// call. The test uses one object for each role, so the counters do not mix.
struct Unreliable {
  int calls = 0;
  void onBegin(const InteractionReport&) {
    if (++calls % 2) throw std::runtime_error("listener failed");
  }
  PreAnswer onPre(const PreReport&) {
    if (++calls % 3 == 0) throw std::runtime_error("rule failed");
    return PreAnswer::Accept;
  }
};

TEST_F(Listeners, EveryBeginGetsItsEndAndEveryListenerRunsWhenHandlersThrow) {
  ground({{0, 500}, {1000, 500}, {1000, 560}, {0, 560}})->addCallbackType(kGround);
  std::vector<BodyPtr> balls;
  for (int i = 0; i < 16; ++i) {
    BodyPtr b = ball({60.0 + 55 * i, 300.0 - 35 * (i % 4)}, 20);
    // Bouncy balls leave the floor and return many times, which gives plenty of begins and ends.
    b->shapes()[0]->material()->setElasticity(0.9);
    b->addCallbackType(kHero);
    // Keeps the balls alive after their removal, as `pairing` still refers to them by address.
    balls.push_back(b);
  }
  Unreliable pre, first;
  Pairing pairing;
  space.addPreListener({InteractionKind::Collision, kHero, CallbackType::any(), PreHandler::bind<&Unreliable::onPre>(&pre)});
  // The throwing listener comes first: those after it still hear every event.
  space.addListener({InteractionEvent::Begin, InteractionKind::Collision, kHero, CallbackType::any(),
                     InteractionHandler::bind<&Unreliable::onBegin>(&first)});
  space.addListener({InteractionEvent::Begin, InteractionKind::Collision, kHero, CallbackType::any(),
                     InteractionHandler::bind<&Pairing::onBegin>(&pairing)});
  space.addListener({InteractionEvent::End, InteractionKind::Collision, kHero, CallbackType::any(),
                     InteractionHandler::bind<&Pairing::onEnd>(&pairing)});
  int thrown = 0;
  for (int i = 0; i < 300; ++i) {
    try {
      space.step(kStep);
    } catch (const std::runtime_error&) {
      // Counts steps that threw, not failures: several handlers can fail in one step, but only one
      // error comes out of it.
      ++thrown;
    }
    EXPECT_FALSE(space.locked());
  }
  EXPECT_GT(thrown, 10);
  EXPECT_GT(pairing.begins, 30);
  // Both listeners ask for the same events, so equal counts mean that the second was called even
  // when the first threw.
  EXPECT_EQ(pairing.begins, first.calls);  // nobody missed an event that another threw on
  // Ends the contacts still open. Their end reports wait for the next step, and without it begins
  // and ends could not balance.
  for (auto& b : balls) space.remove(b);
  try {
    space.step(kStep);  // the ends of the removals
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(pairing.unmatched, 0);
  EXPECT_EQ(pairing.begins, pairing.ends);
  for (auto& [bodies, count] : pairing.open) EXPECT_EQ(count, 0);
}

// Notes the number of each handler as it runs. With the number as a template parameter, one object
// yields several distinct handlers.
struct Order {
  std::vector<int> calls;
  template <int N>
  void on(const InteractionReport&) {
    calls.push_back(N);
  }
};

// The listeners match the same overlap through different types, in either order or through `any`.
// They must run in the order they were added, not grouped by the type that found them.
TEST_F(Listeners, RunInTheOrderTheyWereAddedWhateverTypesFindThem) {
  BodyPtr zone = Body::create(BodyType::Static);
  zone->addBox(200, 100).setSensor(true);
  zone->setPosition({500, 500});
  zone->addCallbackType(kSensor);
  space.add(zone);
  BodyPtr hero = ball({500, 380}, 20);
  hero->addCallbackType(kHero);
  hero->addCallbackType(kSwitch);
  Order order;
  const InteractionEvent begin = InteractionEvent::Begin;
  const InteractionKind sensor = InteractionKind::Sensor;
  space.addListener({begin, sensor, kSwitch, kSensor, InteractionHandler::bind<&Order::on<1>>(&order)});
  space.addListener({begin, sensor, CallbackType::any(), CallbackType::any(), InteractionHandler::bind<&Order::on<2>>(&order)});
  space.addListener({begin, sensor, kSensor, kHero, InteractionHandler::bind<&Order::on<3>>(&order)});
  space.addListener({begin, sensor, CallbackType::any(), kSensor, InteractionHandler::bind<&Order::on<4>>(&order)});
  space.addListener({begin, sensor, kHero, CallbackType::any(), InteractionHandler::bind<&Order::on<5>>(&order)});
  // The only one that must not run, as neither body carries `kGround`.
  space.addListener({begin, sensor, kGround, kSensor, InteractionHandler::bind<&Order::on<6>>(&order)});
  // A newly built listener with equal contents removes the one added earlier. Adding it again puts
  // it at the end, hence 1, 2, 4, 5, 3.
  space.removeListener({begin, sensor, kSensor, kHero, InteractionHandler::bind<&Order::on<3>>(&order)});
  space.addListener({begin, sensor, kSensor, kHero, InteractionHandler::bind<&Order::on<3>>(&order)});
  run(20);
  EXPECT_EQ(order.calls, (std::vector<int>{1, 2, 4, 5, 3}));
}

TEST_F(PhysicsFixture, TheGroundBodyStaysInItsSpace) {
  const BodyPtr& groundBody = space.groundBody();
  EXPECT_THROW(space.remove(groundBody), runtime::ArgumentError);
  Space other;
  EXPECT_THROW(other.add(groundBody), runtime::ArgumentError);
  // Another space's ground body cannot be taken in either, so each keeps its own.
  EXPECT_THROW(space.add(other.groundBody()), runtime::ArgumentError);
  other.remove(groundBody);  // not a member there: nothing to do
  // From a pre-listener as well: the refusal comes out of the step.
  BodyPtr b = ball({500, 472});
  ground({{0, 500}, {1000, 500}, {1000, 560}, {0, 560}})->addCallbackType(kGround);
  // Asks for the removal from inside a step, where it cannot be refused by a direct error to the
  // test.
  struct Evict {
    Space* space;
    PreAnswer onPre(const PreReport&) {
      space->remove(space->groundBody());
      return PreAnswer::Accept;
    }
  } evict{&space};
  space.addPreListener({InteractionKind::Collision, CallbackType::any(), kGround, PreHandler::bind<&Evict::onPre>(&evict)});
  EXPECT_THROW(run(3), runtime::ArgumentError);
  EXPECT_TRUE(space.contains(*groundBody));
  EXPECT_FALSE(other.contains(*groundBody));
  EXPECT_TRUE(other.contains(*other.groundBody()));
  // A joint on the ground body shows that it still works after the refused removal, not merely
  // that it is still listed.
  auto pin = PivotJoint::create(groundBody, b, Vec2{500, 300});
  space.add(pin);
  run(3);  // still the world's anchor
  EXPECT_TRUE(space.contains(*pin));
}

}  // namespace
}  // namespace physics_test
