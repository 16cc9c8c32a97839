// Floor buttons and doors in one-room levels of the game (floor top at y 420, a resting hero's
// centre at y 391), with the game's collision rules.
#include <algorithm>
#include <cmath>

#include "physics/Shape.h"
#include "physics/Space.h"
#include "script/FlowFixture.h"
#include "script/objects/gear/Box.h"
#include "script/objects/gear/Button.h"
#include "script/objects/gear/Door.h"
#include "tavik/platform/events/TK_GameEvent.h"
#include "tavik/platform/objects/BodyUserData.h"
#include "tavik/platform/tweener/TK_Easing.h"

namespace flow {
namespace {

using script::Box;
using script::Button;
using script::Door;

// The door's centre. Each leaf is 70 px long, so an upright lower leaf ends at 350 + 70 = 420, on
// the floor top.
constexpr int DOOR_X = 450;
constexpr int DOOR_Y = 350;

// Gives each variable as name, type and text value. Booleans travel as "1" and "0", the form the
// level data holds them in.
std::vector<Var> doorVariables(bool hasLock, bool horisontal, bool opened) {
  auto flag = [](bool v) { return v ? "1" : "0"; };
  return {{"hasLock", "boolean", flag(hasLock)}, {"horisontal", "boolean", flag(horisontal)},
          {"opened", "boolean", flag(opened)}};
}

class ButtonDoorTest : public GameWorld {
 protected:
  // Puts the door first in a one-room level and appends `more`, further object text such as a
  // hero, after it. The flags become level variables, so they pass through the loading path and
  // not through setters.
  Door* openDoor(bool hasLock = false, bool horisontal = false, bool opened = false, const std::string& more = "") {
    open(room(object("Door", DOOR_X, DOOR_Y, doorVariables(hasLock, horisontal, opened)) + more));
    return find<Door>();
  }
  // Ticks until the door rests again (at most 200); how many it took.
  int untilStopped(Door& door) {
    // activate() sets isMoving before it returns, so a wait started right after it does not end on
    // the door's earlier rest. Callers assert a result above 0, which makes a door that has not
    // moved a failure too.
    return ticksUntil([&] { return !door.isMoving; }, 200);
  }
  // The objects of class T, in the order the world files them.
  template <class T>
  std::vector<T*> all() const {
    // Gathers the objects of T from the four update lists and from the grid, since an object may
    // be held in any of them depending on its state.
    std::vector<T*> out;
    auto add = [&](tavik::TK_GameObject* o) {
      // The cast leaves out other classes, and the search in `out` keeps an object that two
      // sources hold from being returned twice.
      if (auto* t = dynamic_cast<T*>(o); t && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    };
    for (tavik::TK_ObjectList* list : {&game->hotObjects, &game->dynamicObjects, &game->staticObjects, &game->physicObjects})
      for (tavik::TK_GameObject* o = list->firstItem; o; o = o->next) add(o);
    for (tavik::TK_GameObject* o : game->core()->objectsGrid->getAllObjects()) add(o);
    // Orders the result by x, left to right, whichever list an object came from. Tests rely on
    // this: index 0 is the leftmost box or door.
    std::sort(out.begin(), out.end(), [](T* a, T* b) { return a->x() < b->x(); });
    return out;
  }
  // Finds one world-space edge of the body's first shape: `alongX` picks the axis, `low` the
  // smaller or larger end. The arguments (false, false) on a shut upright lower leaf give its
  // bottom edge, 420. It reads vertices, so it suits polygons and not the round lock sensor.
  static double extent(const physics::Body& body, bool alongX, bool low) {
    // Starts beyond any coordinate of these small levels, so that the first vertex replaces it.
    double v = low ? 1e9 : -1e9;
    for (physics::Vec2 p : body.shapes()[0]->vertices()) {
      physics::Vec2 w = body.localToWorld(p);
      v = low ? std::min(v, alongX ? w.x : w.y) : std::max(v, alongX ? w.x : w.y);
    }
    return v;
  }
};

TEST_F(ButtonDoorTest, TheLevelVariablesPlaceTheLeavesThePartsAndTheLock) {
  struct Case {
    bool hasLock, horisontal, opened;
  };
  // Each flag is tried alone and then all three together, so a wrong mix of turn, shift and lock
  // shows up as well.
  for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                       Case{false, false, true}, Case{true, true, true}}) {
    SCOPED_TRACE(testing::Message() << "lock " << c.hasLock << " horisontal " << c.horisontal << " opened " << c.opened);
    Door* door = openDoor(c.hasLock, c.horisontal, c.opened);
    ASSERT_NE(door, nullptr);
    // An open door's leaves are 62 px out from their shut places. Made open and upright, the upper
    // leaf tops out at 350 - 70 - 62 = 218.
    const double shift = c.opened ? 62 : 0;
    // Upright, the upper leaf covers y -70 to 0 of the door and the lower 0 to 70; turned, the upper
    // lies right of the door (x 0 to 70) and the lower left of it.
    if (c.horisontal) {
      EXPECT_DOUBLE_EQ(extent(*door->upperBody, true, false), DOOR_X + 70 + shift);
      EXPECT_DOUBLE_EQ(extent(*door->lowerBody, true, true), DOOR_X - 70 - shift);
      EXPECT_DOUBLE_EQ(extent(*door->upperBody, false, true), DOOR_Y - 16) << "32 px across";
    } else {
      EXPECT_DOUBLE_EQ(extent(*door->upperBody, false, true), DOOR_Y - 70 - shift);
      EXPECT_DOUBLE_EQ(extent(*door->lowerBody, false, false), DOOR_Y + 70 + shift);
      EXPECT_DOUBLE_EQ(extent(*door->upperBody, true, true), DOOR_X - 16) << "32 px across";
    }
    // Offsets run along the door's own axis, so the signs are the same for both orientations,
    // although a turned door's upper leaf moves towards larger x.
    EXPECT_DOUBLE_EQ(door->upperOffset(), -shift);
    EXPECT_DOUBLE_EQ(door->lowerOffset(), shift);
    EXPECT_DOUBLE_EQ(door->rotation(), c.horisontal ? 90 : 0);
    for (const physics::BodyPtr& leaf : {door->upperBody, door->lowerBody}) {
      // This differs from a door opened by activate(), whose leaves end as sensors. The opened
      // variable only sets the starting place of the leaves.
      EXPECT_FALSE(leaf->shapes()[0]->sensor()) << "solid, also when made open";
      EXPECT_FALSE(leaf->allowMovement());
      EXPECT_TRUE(leaf->hasCallbackType(script::CallbackTypes::DOOR));
      EXPECT_TRUE(tavik::body_data::isGround(*leaf));
    }
    // The lock has a body of its own, made only for a door with a lock. It is a round sensor, so
    // it reports a hero within reach without stopping him.
    EXPECT_EQ(door->lockBody != nullptr, c.hasLock);
    if (door->lockBody) {
      EXPECT_EQ(door->lockBody->type(), physics::BodyType::Static);
      EXPECT_TRUE(door->lockBody->shapes()[0]->sensor());
      EXPECT_DOUBLE_EQ(door->lockBody->shapes()[0]->radius(), 100);
      EXPECT_TRUE(door->lockBody->hasCallbackType(script::CallbackTypes::LOCK));
    }
    // The same two end pieces are present either way; the lock flag decides which picture they
    // carry.
    EXPECT_EQ(door->upperLock->name(), c.hasLock ? "DoorLockUpper" : "DoorEndUpper");
    EXPECT_EQ(door->lowerLock->name(), c.hasLock ? "DoorLockLower" : "DoorEndLower");
    EXPECT_EQ(door->sortingPriority, 1u);
    EXPECT_EQ(door->getEditorPreview()->shortName, "DoorSprite");
    // Ends this case's level before the next one opens, so that find<Door>() cannot meet a door
    // left from an earlier case.
    game->clear();
  }
}

// One activation opens and the next closes. The state, the hot update and the leaf speeds change
// inside activate() itself, while the sensor flag of an opening door changes by the time it rests.
TEST_F(ButtonDoorTest, AnOpeningDoorMovesItsLeavesApartHotAndTurnsThemToSensorsWhenOpen) {
  Door* door = openDoor();
  door->activate();
  EXPECT_TRUE(door->opened());
  EXPECT_TRUE(door->isMoving);
  EXPECT_TRUE(door->enableHotUpdate());
  // y grows downwards, so the upper leaf rises with -120 and the lower one sinks with +120. No
  // tick has run yet.
  EXPECT_DOUBLE_EQ(door->upperBody->velocity().y, -120);
  EXPECT_DOUBLE_EQ(door->lowerBody->velocity().y, 120);
  ASSERT_GT(untilStopped(*door), 0);
  // The door looks for its stop after the leaves have moved, so the resting offset is 62 or
  // slightly more. Code that reads offsets must allow for that overshoot.
  EXPECT_GE(door->lowerOffset(), 62);
  EXPECT_LT(door->lowerOffset(), 64) << "stopped where it reached, not snapped";
  // Both leaves get equal and opposite speeds, so their offsets mirror each other even where the
  // stop overshoots.
  EXPECT_NEAR(door->upperOffset(), -door->lowerOffset(), 1e-9);
  EXPECT_TRUE(door->upperBody->shapes()[0]->sensor());
  EXPECT_TRUE(door->lowerBody->shapes()[0]->sensor());
  EXPECT_EQ(door->upperBody->velocity().y, 0);
  EXPECT_FALSE(door->enableHotUpdate());
  door->activate();
  // Checked before any tick: the leaves must be solid from the first step of closing, or they
  // would pass through a hero instead of crushing him.
  EXPECT_FALSE(door->upperBody->shapes()[0]->sensor()) << "a closing door is solid";
  ASSERT_GT(untilStopped(*door), 0);
  EXPECT_FALSE(door->opened());
  EXPECT_NEAR(door->upperOffset(), 0, 2) << "stopped where it reached: the stop is seen one step late";
  EXPECT_FALSE(door->upperBody->shapes()[0]->sensor());
}

TEST_F(ButtonDoorTest, AReversedDoorMovesBackOverAsManyTicksAsPixelsRemainFrom120) {
  for (bool horisontal : {false, true}) {
    SCOPED_TRACE(horisontal);
    Door* door = openDoor(false, horisontal);
    door->activate();
    // Half of the 62 px of travel, so the reversal comes while the door is clearly under way in
    // both directions.
    ASSERT_GT(ticksUntil([&] { return door->lowerOffset() >= 31; }), 0);
    // Read before the second activate(), because the length of the closing move is worked out from
    // the offset at that moment.
    const double reached = door->lowerOffset();
    door->activate();
    EXPECT_FALSE(door->opened());
    // Closing: the upper leaf goes back down (upright) or left (turned) at 120 px/s, easing to 30
    // over trunc(reached) ticks.
    auto upperSpeed = [&] { return horisontal ? -door->upperBody->velocity().x : door->upperBody->velocity().y; };
    // The reversal does not carry over the eased speed of the opening move: closing starts at the
    // full 120 at once.
    EXPECT_DOUBLE_EQ(upperSpeed(), 120);
    // The length in ticks is the remaining distance cut to a whole number: an offset of 31.7 px
    // gives 31 ticks.
    const double ticksToGo = std::trunc(reached);
    ticks(5);
    // The arguments are the elapsed ticks, the starting speed, its change and the length; a change
    // of -90 is what takes 120 down to 30.
    EXPECT_NEAR(upperSpeed(), tavik::TK_Easing::quadOut(5, 120, -90, ticksToGo), 1e-9);
    EXPECT_LT(door->lowerOffset(), reached) << "from where it was";
    ASSERT_GT(untilStopped(*door), 0);
    EXPECT_NEAR(door->lowerOffset(), 0, 2);
    game->clear();
  }
}

TEST_F(ButtonDoorTest, ADoorSoundStillPlayingAtAReversalRestartsPartWayIn) {
  Door* door = openDoor();
  // The channel exists before the first activation, so the test can follow one channel through
  // both moves.
  ASSERT_NE(door->soundChannel, nullptr);
  door->activate();
  ASSERT_TRUE(door->soundChannel->inProgress());
  EXPECT_DOUBLE_EQ(door->soundChannel->position(), 0) << "from its start";
  ticks(5);
  // Both values are taken before the reversal, since activate() moves the position.
  const double length = door->soundChannel->length(), position = door->soundChannel->position();
  door->activate();
  EXPECT_TRUE(door->soundChannel->inProgress());
  // The restart point is half of what was still to be played. A sound 1000 long that had reached
  // 80 would restart at 460.
  EXPECT_DOUBLE_EQ(door->soundChannel->position(), (length - position) / 2);
}

// Turning the door swaps the axis of travel and leaves the distance alone. The door here has a
// lock and moves all the same: activate() does not wait for the lock to be used.
TEST_F(ButtonDoorTest, AHorisontalDoorSlidesItsLeavesLeftAndRight) {
  Door* door = openDoor(true, true);
  door->activate();
  ASSERT_GT(untilStopped(*door), 0);
  EXPECT_GE(door->upperBody->position().x - DOOR_X, 62);
  EXPECT_LE(door->lowerBody->position().x - DOOR_X, -62);
  EXPECT_DOUBLE_EQ(door->upperBody->position().y, DOOR_Y);
  // The upper leaf's shift to the right is read with its sign turned: 62 px right gives an offset
  // of -62, as for an upright leaf that rose 62 px.
  EXPECT_DOUBLE_EQ(door->upperOffset(), -(door->upperBody->position().x - DOOR_X));
  EXPECT_EQ(door->lockBody, nullptr) << "the lock sensor goes at the first activation";
}

// Two ways to lose a lock are compared: setHasLock() swaps the end pieces at once, while
// openLock() only clears the flag and leaves picture and sensor for later.
TEST_F(ButtonDoorTest, TheLockFlagSwapsTheEndPiecesAndTheUsedLockLeavesAtTheNextActivation) {
  Door* door = openDoor(true);
  door->setHasLock(false);
  EXPECT_EQ(door->upperLock->name(), "DoorEndUpper");
  door->setHasLock(true);
  EXPECT_EQ(door->upperLock->name(), "DoorLockUpper");
  // The new piece must hang on the moving part of the door, or it would stay behind when the leaf
  // slides.
  EXPECT_EQ(door->upperLock->parent(), door->upperPart);
  // Compared by address below: a rebuilt piece would have the same name but be another object.
  tavik::TK_SpriteView* piece = door->upperLock;
  door->setHasLock(true);
  EXPECT_EQ(door->upperLock, piece) << "the same value changes nothing";

  // Kept here because the door lets go of its own lockBody at the activation, and the checks after
  // it still need the body.
  physics::BodyPtr lock = door->lockBody;
  door->openLock();
  EXPECT_FALSE(door->hasLock());
  EXPECT_EQ(door->upperLock->name(), "DoorLockUpper") << "the lock stays drawn";
  EXPECT_TRUE(lock->inSpace()) << "and its sensor stays";
  door->activate();
  // One tick passes before the sensor is looked for in the space, so its removal need not happen
  // inside activate().
  ticks(1);
  EXPECT_FALSE(lock->inSpace());
  // The door's list of bodies must lose the lock too; a body left in it could be put back into the
  // space with the others.
  EXPECT_EQ(std::count(door->bodies.begin(), door->bodies.end(), lock), 0) << "it does not come back with hot update";
}

TEST_F(ButtonDoorTest, AClosingDoorCrushesTheHeroInItsWayAndAnOpenOneNever) {
  Door* door = openDoor(false, false, false, object("Hero", 100, 391));
  door->activate();
  ASSERT_GT(untilStopped(*door), 0);
  // Puts the hero into the doorway: at y 391 he lies inside the lower leaf's shut range of 350 to
  // 420. His speed is cleared so that he stays there.
  hero()->body->setPosition({DOOR_X, 391});
  hero()->body->setVelocity({0, 0});
  ticks(60);
  EXPECT_FALSE(hero()->isDead) << "open leaves are sensors";
  door->activate();
  // The closing move covers about 62 px, so the crush must come within its run; 80 ticks bound the
  // wait.
  ASSERT_GT(ticksUntil([&] { return hero()->isDead; }, 80), 0);
  // The leaf may go on pressing after the death, but the game must be reported lost just once.
  EXPECT_EQ(recorder->count(recorder->flow, tavik::TK_GameEvent::GAME_OVER), 1);
}

TEST_F(ButtonDoorTest, AKeyIsUsedInTheLocksReachBeforeTheHeroTouchesTheLeaves) {
  // The hero, the key and the locked door stand in a row, so one walk to the right collects the
  // key before it reaches the lock.
  open(room(object("Hero", 100, 391) + object("Key", 200, 391) +
            object("Door", DOOR_X, DOOR_Y, doorVariables(true, false, false))));
  Door* door = find<Door>();
  // The key is pressed once and not released, so the hero keeps moving for the whole wait.
  key(runtime::KeyboardEvent::KEY_DOWN, 39);
  double heroX = 0;
  // The position is stored before the lock is tested, so after the wait heroX belongs to the very
  // tick in which the lock was found open.
  ASSERT_GT(ticksUntil([&] {
              heroX = hero()->x();
              return !door->hasLock();
            }),
            0);
  // The upper bound is the distance at which the hero's circle first meets the lock sensor: its
  // radius of 100 plus his own.
  EXPECT_LE(DOOR_X - heroX, 100 + script::Hero::BODY_RADIUS);
  // The lower bound is where he would touch a leaf: half of its 32 px width plus his radius.
  // Staying above it shows that the sensor opened the lock, not the contact with the door.
  EXPECT_GT(DOOR_X - heroX, 16 + script::Hero::BODY_RADIUS);
}

// ---- floor button ----

TEST_F(ButtonDoorTest, AButtonIsTwoStaticBodiesWithoutTypesAndSyncsEveryLink) {
  open(room(object("Button", 300, 420)));
  Button* button = find<Button>();
  ASSERT_NE(button, nullptr);
  // The first body is the solid base, and button->body is the sensor strip that feels the weight.
  // The checks below depend on this order.
  ASSERT_EQ(button->bodies.size(), 2u);
  for (const physics::BodyPtr& b : button->bodies) {
    EXPECT_EQ(b->type(), physics::BodyType::Static);
    EXPECT_EQ(b->callbackTypes(), 0u);
  }
  const physics::Shape& base = *button->bodies[0]->shapes()[0];
  EXPECT_FALSE(base.sensor());
  EXPECT_EQ(base.material(), script::Friction::GROUND());
  EXPECT_EQ(base.vertices().size(), 4u);
  const physics::Shape& strip = *button->body->shapes()[0];
  EXPECT_TRUE(strip.sensor());
  // The strip is 26 px wide and lies 3 to 9 px above the button's position, so a body standing
  // over the button dips into it.
  EXPECT_DOUBLE_EQ(extent(*button->body, true, true), 300 - 13);
  EXPECT_DOUBLE_EQ(extent(*button->body, true, false), 300 + 13);
  EXPECT_DOUBLE_EQ(extent(*button->body, false, true), 420 - 9);
  EXPECT_DOUBLE_EQ(extent(*button->body, false, false), 420 - 3);
  EXPECT_TRUE(button->autoSycnJoints);
  EXPECT_EQ(button->sortingPriority, 0u);
  EXPECT_EQ(button->getChildIndex(button->top), 0) << "the cap under the frame";
  EXPECT_EQ(button->getEditorPreview()->shortName, "ButtonSprite");
}

TEST_F(ButtonDoorTest, ABoxOnTheButtonKeepsItDownAndItsDoorOpenAndItsLeavingReversesTheDoor) {
  // The number after the variables is the object's id, and each pair holds a link's number and the
  // id at its other end. Link 1 joins button 2 and door 3, and both ends list it.
  open(room(object("Button", 200, 420, {}, 2, {{1, 3}}) +
            object("Door", DOOR_X, DOOR_Y, doorVariables(false, false, false), 3, {{1, 2}}) +
            object("Box", 200, 300, {}, 4)));
  Button* button = find<Button>();
  Door* door = find<Door>();
  Box* box = find<Box>();
  ASSERT_TRUE(button && door && box);
  // The box starts at y 300 and falls onto the button, so the press comes from physics and not
  // from a call.
  ASSERT_GT(ticksUntil([&] { return button->pushed; }), 0);
  EXPECT_TRUE(door->opened());
  ticks(8);
  EXPECT_DOUBLE_EQ(button->top->y(), 6) << "the cap sinks 6 px over 8 ticks";
  // Far longer than the door's travel: a button that pressed again under a resting box would have
  // reversed the door by now.
  ticks(300);
  EXPECT_TRUE(button->pushed);
  EXPECT_TRUE(door->opened());
  EXPECT_FALSE(door->isMoving);

  // Taken off while the door closes again (pressed, released, pressed): each change reverses it.
  box->body->setPosition({600, 386});
  ASSERT_GT(ticksUntil([&] { return !button->pushed; }), 0);
  EXPECT_FALSE(door->opened());
  // Lets the door close part of the way; the assertion below makes sure that it is still well open
  // when the box returns.
  ticks(10);
  const double reached = door->lowerOffset();
  ASSERT_GT(reached, 10);
  box->body->setPosition({200, 380});
  ASSERT_GT(ticksUntil([&] { return button->pushed; }), 0);
  EXPECT_TRUE(door->opened());
  EXPECT_LT(door->upperBody->velocity().y, -100) << "opening again, from near 120 px/s, from where it was";
  EXPECT_GT(door->lowerOffset(), 0);
  // The door goes on closing until the box lands, so the offset is below the noted value; a door
  // that jumped to an end would break one of the two bounds.
  EXPECT_LT(door->lowerOffset(), reached);
}

TEST_F(ButtonDoorTest, TwoBodiesPressOnceAndTheButtonRisesWhenTheLastLeaves) {
  // Each box stands 34 px from the button's centre while the strip reaches only 13, so both press
  // with their inner edges and can be taken away one at a time.
  open(room(object("Button", 300, 420, {}, 2, {{1, 3}}) +
            object("Door", DOOR_X, DOOR_Y, doorVariables(false, false, false), 3, {{1, 2}}) +
            object("Box", 266, 385) + object("Box", 334, 385)));
  Button* button = find<Button>();
  Door* door = find<Door>();
  // Sorted by x: boxes[0] is the one at 266 and boxes[1] the one at 334.
  std::vector<Box*> boxes = all<Box>();
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_GT(ticksUntil([&] { return button->pushed; }), 0);
  ticks(40);
  // Counts the contacts on the strip, to prove that both boxes press before the first is removed.
  std::size_t pressing = 0;
  button->body->forEachInteraction([&](const physics::InteractionView&) { ++pressing; });
  EXPECT_EQ(pressing, 2u);
  ASSERT_TRUE(door->opened());
  // A second activation from the second box would have turned the door back, leaving it shut or on
  // the move.
  EXPECT_FALSE(door->isMoving) << "one press, one activation";
  boxes[0]->body->setPosition({100, 386});
  ticks(5);
  EXPECT_TRUE(button->pushed) << "the other box still presses";
  EXPECT_TRUE(door->opened());
  boxes[1]->body->setPosition({600, 386});
  // The button rises only when its last contact has gone, so the door is reversed here and not
  // when the first box left.
  ASSERT_GT(ticksUntil([&] { return !button->pushed; }, 5), 0);
  EXPECT_FALSE(door->opened());
  ticks(16);
  EXPECT_DOUBLE_EQ(button->top->y(), 0) << "the cap rises over 16 ticks";
}

TEST_F(ButtonDoorTest, AButtonActivatesEveryLinkedDoorInTheSameTickAndSwitchesNothingElse) {
  // Button 2 has three links: a shut door (3), an open door (4) and a box (5). The hero drops from
  // y 300 to press it.
  open(room(object("Button", 300, 420, {}, 2, {{1, 3}, {2, 4}, {3, 5}}) +
            object("Door", 450, DOOR_Y, doorVariables(false, false, false), 3, {{1, 2}}) +
            object("Door", 600, DOOR_Y, doorVariables(false, false, true), 4, {{2, 2}}) +
            object("Box", 100, 386, {}, 5, {{3, 2}}) + object("Hero", 300, 300)));
  Button* button = find<Button>();
  ASSERT_EQ(button->relationships->size(), 3u);
  // Of the three linked objects the box is the synced child; the doors do not take that place.
  EXPECT_EQ(button->syncedChild, find<Box>());
  std::vector<Door*> doors = all<Door>();
  ASSERT_EQ(doors.size(), 2u);
  ASSERT_GT(ticksUntil([&] { return button->pushed; }), 0);
  // Read in the tick of the press: both doors must already be moving, with no delay from one link
  // to the next.
  for (Door* d : doors) EXPECT_TRUE(d->isMoving);
  EXPECT_NE(doors[0]->opened(), doors[1]->opened()) << "each toggled: the shut one opens, the open one closes";
  EXPECT_NEAR(find<Box>()->x(), 100, 1) << "the linked box is not moved";
}

TEST_F(ButtonDoorTest, AButtonLinkedOnlyToABoxMovesItsCapAndSwitchesNothing) {
  open(room(object("Button", 300, 420, {}, 2, {{1, 3}}) + object("Box", 100, 386, {}, 3, {{1, 2}}) +
            object("Hero", 300, 300)));
  Button* button = find<Button>();
  // The press and the cap's motion do not depend on having something to switch; the hero's weight
  // is enough.
  ASSERT_GT(ticksUntil([&] { return button->pushed; }), 0);
  ticks(8);
  EXPECT_DOUBLE_EQ(button->top->y(), 6);
  // The box is the only link and cannot be switched, so nothing is counted as activated.
  EXPECT_EQ(script::activateLinked(*button), 0);
}

TEST_F(ButtonDoorTest, ABoxLeftOnTheButtonKeepsItsDoorOpenWhileTheirRoomIsOffScreen) {
  // The button is linked to both the door and the box. The link to the box is what ties the two
  // together when their room leaves the screen.
  const std::string linked = object("Button", 200, 420, {}, 2, {{1, 3}, {2, 4}}) +
                             object("Door", DOOR_X, DOOR_Y, doorVariables(false, false, false), 3, {{1, 2}}) +
                             object("Box", 200, 300, {}, 4, {{2, 2}});
  // Four rooms in a row, with objects only in the first, so the hero can go far enough for it to
  // be off the stage.
  open(level({Room{0, 0, floorRows(), linked + object("Hero", 600, 391), true},
              Room{1, 0, floorRows(), "", false}, Room{2, 0, floorRows(), "", false}, Room{3, 0, floorRows(), "", false}},
             4, 1));
  Button* button = find<Button>();
  Door* door = find<Door>();
  Box* box = find<Box>();
  // Waits for the whole chain to settle: pressed, fully open and at rest. A change seen later then
  // comes from the absence alone.
  ASSERT_GT(ticksUntil([&] { return button->pushed && !door->isMoving && door->opened(); }, 200), 0);
  // Rooms are 700 px wide, so x 1750 is the middle of the third, with a whole room between the
  // hero and the button.
  hero()->body->setPosition({2 * 700 + 350, 391});
  ticks(200);
  ASSERT_FALSE(button->onTheStage());
  // If the box left physics while the button stayed, the strip would lose its contact, and the
  // button would rise and reverse the door.
  EXPECT_TRUE(box->body->inSpace()) << "the group stays in physics";
  EXPECT_TRUE(button->body->inSpace());
  EXPECT_NEAR(box->x(), 200, 2);
  hero()->body->setPosition({600, 391});
  ticks(60);
  ASSERT_TRUE(button->onTheStage());
  EXPECT_TRUE(button->pushed);
  EXPECT_TRUE(door->opened());
  EXPECT_FALSE(door->isMoving) << "no release and press on the way back";
}

TEST_F(ButtonDoorTest, ALinkedBoxNearTheButtonKeepsTheGroupInPhysics) {
  struct Case {
    const char* name;
    double boxX;  // the button at 300
    bool allow;
  };
  // The limit is 70 px in x, on the difference cut to a whole number: 370.9 - 300 becomes 70 and
  // still holds the group, while 229 - 300 = -71 lets it go.
  const Case cases[] = {
      {"on it", 300, false},
      {"70 px away", 370, false},
      {"70.9 px away: the difference is cut to 70", 370.9, false},
      {"71 px away", 371, true},
      {"71 px the other way", 229, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(room(object("Button", 300, 420, {}, 2, {{1, 3}}) + object("Box", 100, 300, {}, 3, {{1, 2}})));
    Button* button = find<Button>();
    Box* box = find<Box>();
    ASSERT_EQ(button->syncedChild, box);
    // No tick runs between the move and the question, so the falling box cannot drift from the
    // distance under test.
    box->setX(c.boxX);
    EXPECT_EQ(button->allowRemoveSyncedChild(), c.allow);
    box->destructor();
    EXPECT_TRUE(button->allowRemoveSyncedChild()) << "a destroyed box holds nothing";
    EXPECT_EQ(button->syncedChild, nullptr);
    game->clear();
  }
  // A button with no links has no synced child to hold it back.
  open(room(object("Button", 300, 420)));
  EXPECT_TRUE(find<Button>()->allowRemoveSyncedChild());
}

}  // namespace
}  // namespace flow
