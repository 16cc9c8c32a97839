// The key: its pickup, its flights into the HUD and to a locked door, and the keys the game
// carries, in one-room levels of the game (floor top at y 420) with the game's collision rules.
#include <algorithm>
#include <cmath>

#include "physics/Shape.h"
#include "script/FlowFixture.h"
#include "script/objects/gear/Door.h"
#include "script/objects/gear/Key.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/tweener/TK_Easing.h"

namespace flow {
namespace {

using script::Door;
using script::Key;

// Level variables as name, type and value text. The door starts locked and closed, so the tests
// can wait for either state to change.
std::vector<Var> locked() {
  return {{"hasLock", "boolean", "1"}, {"horisontal", "boolean", "0"}, {"opened", "boolean", "0"}};
}

class KeyTest : public GameWorld {
 protected:
  // The key stays down until a KEY_UP with the same code is sent, so the hero keeps pressing right
  // across all following ticks.
  void holdRight() { key(runtime::KeyboardEvent::KEY_DOWN, 39); }
  // Opens a room with the hero resting left of a key; the hero takes it on the first tick it rolls.
  Key* openKey(const std::string& more = "") {
    // Both lie at y 391, the hero's resting height, so rolling right is enough to reach the key.
    // Extra objects are appended after these two.
    open(room(object("Hero", 100, 391) + object("Key", 300, 391) + more));
    return find<Key>();
  }
};

TEST_F(KeyTest, AKeyIsASpinningSensorDiscWithItsGlowBehind) {
  Key* k = openKey();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->body->type(), physics::BodyType::Kinematic);
  EXPECT_TRUE(k->body->shapes()[0]->sensor());
  EXPECT_DOUBLE_EQ(k->body->shapes()[0]->radius(), 14);
  EXPECT_EQ(script::bodyType(*k->body), "key");
  EXPECT_TRUE(k->body->hasCallbackType(script::CallbackTypes::COLLECTABLE));
  EXPECT_EQ(k->getChildIndex(k->shine), 0);
  EXPECT_EQ(k->getChildIndex(k->sprite), 1);
  EXPECT_EQ(k->shine->name(), "StarShine");
  EXPECT_EQ(k->getEditorPreview()->shortName, "KeySprite");
  const double before = k->spin;
  // 130 ticks turn the key by 390 degrees, more than a full turn, so the wrap is crossed wherever
  // it began: from 0 it ends at 30.
  for (int i = 1; i <= 130; ++i) {
    ticks(1);
    ASSERT_GE(k->spin, 0);
    ASSERT_LT(k->spin, 360);
  }
  EXPECT_NEAR(k->spin, std::fmod(before + 130 * 3, 360), 1e-9) << "3 degrees a tick, kept within [0, 360)";
  EXPECT_DOUBLE_EQ(k->shine->rotation(), 0) << "the glow does not turn";
}

TEST_F(KeyTest, ATakenKeyLeavesThePhysicsAtOnceAndFliesIntoTheHudUprightWithAPulse) {
  Key* k = openKey();
  // The key gives up its body on pickup; this pointer keeps the body alive so that its state can
  // still be checked afterwards.
  physics::BodyPtr body = k->body;
  holdRight();
  ASSERT_GT(ticksUntil([&] { return k->collected; }), 0);
  EXPECT_EQ(game->collectedKey, k);
  EXPECT_TRUE(k->enableHotUpdate());
  EXPECT_FALSE(body->inSpace());
  EXPECT_TRUE(k->bodies.empty());
  EXPECT_EQ(script::owner<Key>(*body), nullptr) << "no rule can find it again";
  ASSERT_NE(k->clip, nullptr);
  EXPECT_EQ(k->clip->parent(), game->gui);
  EXPECT_EQ(k->sprite, nullptr) << "the level's picture and glow are gone";
  EXPECT_EQ(k->clip->currentFrame(), 1u);
  // Its first step ran in the tick of the pickup.
  const double start = k->spin;
  // The arguments are step, start, change and duration: step 1 of 45, ending at 360 whatever the
  // starting angle was.
  EXPECT_DOUBLE_EQ(k->clipAngle(), tavik::TK_Easing::quadOut(1, start, 360 - start, 45))
      << "the flight starts from the key's angle";
  // With the step already run, 21 ticks reach step 22, about half way, and 23 more reach step 45,
  // where the angle must be exactly 360.
  ticks(21);
  EXPECT_GT(k->clipAngle(), start);
  EXPECT_LT(k->clipAngle(), 360) << "less than one turn, clockwise";
  ticks(23);
  EXPECT_DOUBLE_EQ(k->clipAngle(), 360);
  EXPECT_NEAR(k->clip->rotation(), 0, 1e-9) << "upright";
  EXPECT_EQ(k->clip->currentFrame(), 2u);
  double smallest = 1;
  // The pulse runs down and back within these 30 ticks, so its lowest scale is collected on the
  // way; the end alone would show only 1.
  for (int i = 0; i < 30; ++i) {
    ticks(1);
    smallest = std::min(smallest, k->clip->scaleX());
  }
  EXPECT_NEAR(smallest, 0.85, 1e-9) << "a pulse to 0.85";
  EXPECT_NEAR(k->clip->scaleX(), 1, 1e-9) << "and back";
  ticks(100);
  EXPECT_EQ(game->collectedKey, k) << "an unused key stays carried";
  EXPECT_FALSE(k->isDestroyed());
}

TEST_F(KeyTest, UsingTheKeyStopsItsPulseAndItShrinksAwayOnTheTickTheDoorStarts) {
  Key* k = openKey(object("Door", 600, 350, locked()));
  Door* door = find<Door>();
  holdRight();
  ASSERT_GT(ticksUntil([&] { return k->collected; }), 0);
  // Right is released before the hero is moved back, or it would roll to the door and use the key
  // by itself.
  key(runtime::KeyboardEvent::KEY_UP, 39);
  hero()->body->setPosition({100, 391});  // out of the lock's reach
  hero()->body->setVelocity({0, 0});
  // The flight into the HUD takes 45 steps, so 48 ticks end inside the pulse, with the scale below
  // 1.
  ticks(48);  // the pulse runs
  ASSERT_LT(k->clip->scaleX(), 1);
  // The lock rule's work, as it would be done now.
  game->gui->useKey(k, door);
  ASSERT_EQ(k->clip->parent(), game->core()->getLayerByName("Dynamic_Front"));
  // Counted from useKey: at tick 35 the key is at the door, upright and full size; at 47 it is
  // turning back; at 59 it still exists; at 60 it is gone.
  ticks(35);
  EXPECT_NEAR(k->clip->x(), door->x(), 1);
  EXPECT_NEAR(k->clip->y(), door->y(), 1);
  EXPECT_DOUBLE_EQ(k->clip->scaleX(), 1) << "no pulse";
  EXPECT_DOUBLE_EQ(k->clipAngle(), 360);
  ticks(12);
  EXPECT_LT(k->clipAngle(), 360);
  EXPECT_GT(k->clipAngle(), 180) << "turning back to 180";
  ticks(12);
  ASSERT_FALSE(k->isDestroyed());
  ticks(1);
  EXPECT_TRUE(k->isDestroyed()) << "shrunk away at tick 60";
}

TEST_F(KeyTest, KeysAreCarriedInPickUpOrderAndEachLockTakesTheOldest) {
  open(room(object("Hero", 60, 391) + object("Key", 150, 391) + object("Key", 230, 391) +
            object("Door", 420, 350, locked()) + object("Door", 640, 350, locked())));
  // With two keys and two doors in the room a lookup by type alone can't tell them apart, so the
  // low object ids are scanned; a failed cast gives null and is skipped.
  std::vector<Key*> keys;
  for (int id = 1; id < 64; ++id)
    if (auto* k = dynamic_cast<Key*>(tavik::TK_GameObject::getObjectByID(static_cast<std::uint32_t>(id)))) keys.push_back(k);
  ASSERT_EQ(keys.size(), 2u);
  // Sorted by x, keys[0] is the one the hero meets first. The doors at 420 and 640 are split at
  // 500 in the same way.
  std::sort(keys.begin(), keys.end(), [](Key* a, Key* b) { return a->x() < b->x(); });
  Door* first = nullptr;
  Door* second = nullptr;
  for (int id = 1; id < 64; ++id)
    if (auto* d = dynamic_cast<Door*>(tavik::TK_GameObject::getObjectByID(static_cast<std::uint32_t>(id))))
      (d->x() < 500 ? first : second) = d;
  ASSERT_TRUE(first && second);
  holdRight();
  // Both keys lie before the first door, so the hero carries two when it gets there, and the order
  // of use can be seen.
  ASSERT_GT(ticksUntil([&] { return keys[1]->collected; }), 0);
  EXPECT_EQ(game->collectedKey, keys[0]) << "the oldest key carried";
  ASSERT_GT(ticksUntil([&] { return !first->hasLock(); }), 0);
  EXPECT_EQ(game->collectedKey, keys[1]) << "the next key becomes the carried one";
  EXPECT_EQ(keys[0]->clip->parent(), game->core()->getLayerByName("Dynamic_Front"));
  // The longer limit leaves time for the first door to open and for the hero to roll on to the
  // second.
  ASSERT_GT(ticksUntil([&] { return !second->hasLock(); }, 600), 0);
  EXPECT_EQ(game->collectedKey, nullptr);
  // The lock is gone as soon as the key is used, but the door opens later, so the two are waited
  // for separately.
  ASSERT_GT(ticksUntil([&] { return second->opened(); }, 100), 0);
  EXPECT_TRUE(first->opened());
}

}  // namespace
}  // namespace flow
