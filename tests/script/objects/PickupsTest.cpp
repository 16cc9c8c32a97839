/*
 * Drives checkpoints, stars, exits and chests through small levels and checks how they look,
 * collide and change from one tick to the next. A test opens a level from object descriptions,
 * picks the object out of it, calls the method that play would trigger and then advances time with
 * ticks(). The tick counts add up through a test: later expectations depend on all the ticks
 * before them, so changing one count shifts everything after it. Exact steps before and after a
 * change pin down the tick on which it happens.
 */
#include <algorithm>
#include <cmath>

#include "script/objects/ObjectsFixture.h"
#include "script/objects/gear/CheckPoint.h"
#include "script/objects/gear/Chest.h"
#include "script/objects/gear/Exit.h"
#include "script/objects/gear/Star.h"
#include "script/objects/special/StarEffect.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace objects_test {
namespace {

using script::CheckPoint;
using script::Chest;
using script::Exit;
using script::Star;
using script::StarEffect;

// The children of a container whose picture (short class name) is `name`.
int childrenShowing(TK_ViewContainer& c, const std::string& name) {
  // Looks at direct children only, not at what those contain. A sprite matches by its own name, a
  // clip by the short name of its class, and a clip without a class is passed over.
  int n = 0;
  for (TK_View* v : c.children()) {
    if (auto* s = dynamic_cast<TK_SpriteView*>(v); s && s->name() == name) ++n;
    if (auto* clip = dynamic_cast<TK_ClipView*>(v); clip && clip->clipClass() && clip->clipClass()->shortName == name)
      ++n;
  }
  return n;
}

// ---- checkpoint ----

using CheckPointTest = ObjectsTest;

TEST_F(CheckPointTest, TheLevelVariableShowsTheRaisedFlagAtOnce) {
  open({{"CheckPoint", 200, 385, variable("active", "boolean", "1")}, {"CheckPoint", 400, 385}});
  // The ids follow the order of the level's list here: 2 is the checkpoint with the variable, 3
  // the plain one.
  auto* raised = dynamic_cast<CheckPoint*>(TK_GameObject::getObjectByID(2));
  auto* lowered = dynamic_cast<CheckPoint*>(TK_GameObject::getObjectByID(3));
  ASSERT_TRUE(raised && lowered);
  // No tick has run since the level opened, so the flag has to be in its final pose already, frame
  // 2 and mirrored, without playing the turn.
  EXPECT_TRUE(raised->active());
  EXPECT_EQ(raised->flag->currentFrame(), 2u);
  EXPECT_DOUBLE_EQ(raised->flag->scaleX(), -1);
  EXPECT_FALSE(lowered->active());
  EXPECT_EQ(lowered->flag->currentFrame(), 1u);
  EXPECT_DOUBLE_EQ(lowered->flag->scaleX(), 1);
  EXPECT_DOUBLE_EQ(raised->flag->y(), -13);
  EXPECT_EQ(raised->sortingPriority, 1u);
}

TEST_F(CheckPointTest, ItsSensorReachesOneHundredAndFiftyPixelsAboveThePost) {
  open({{"CheckPoint", 200, 385}});
  CheckPoint* cp = find<CheckPoint>();
  ASSERT_EQ(cp->body->shapes().size(), 1u);
  const physics::Shape& box = *cp->body->shapes()[0];
  EXPECT_TRUE(box.sensor());
  // Each bound starts beyond any real vertex, so the first vertex replaces all four. Y grows
  // downward, which makes the smallest y the top. The vertices are relative to the body: the post
  // stands at x 200, yet the box runs from -35 to 15.
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  for (physics::Vec2 v : box.vertices()) {
    left = std::min(left, v.x);
    right = std::max(right, v.x);
    top = std::min(top, v.y);
    bottom = std::max(bottom, v.y);
  }
  EXPECT_DOUBLE_EQ(left, -35);
  EXPECT_DOUBLE_EQ(right, 15);
  EXPECT_DOUBLE_EQ(top, -150);
  EXPECT_DOUBLE_EQ(bottom, 30);
  EXPECT_EQ(cp->body->type(), physics::BodyType::Static);
  EXPECT_TRUE(cp->body->hasCallbackType(script::CallbackTypes::CHECK_POINT));
  EXPECT_EQ(script::bodyType(*cp->body), "checkPoint");
}

TEST_F(CheckPointTest, ActivationTurnsTheFlagOverTwentyTicksWhileHot) {
  open({{"CheckPoint", 200, 385}});
  CheckPoint* cp = find<CheckPoint>();
  cp->activate();
  EXPECT_TRUE(cp->active());
  EXPECT_TRUE(cp->enableHotUpdate());
  // The turn takes scaleX evenly from 1 to -1 over 20 ticks. After 10 ticks it is 1 - 2 * 10 / 20
  // = 0, the flag edge-on and already on frame 2; after 15 it is -0.5.
  ticks(10);
  EXPECT_NEAR(cp->flag->scaleX(), 0, 1e-9);
  EXPECT_EQ(cp->flag->currentFrame(), 2u);
  ticks(5);
  EXPECT_NEAR(cp->flag->scaleX(), -0.5, 1e-9);
  ticks(5);
  EXPECT_DOUBLE_EQ(cp->flag->scaleX(), -1);
  // Hot updating is on for the length of the turn and has to be given back when it ends.
  EXPECT_FALSE(cp->enableHotUpdate());
}

TEST_F(CheckPointTest, DeactivationLowersTheFlagAtOnceEvenMidTurn) {
  open({{"CheckPoint", 200, 385}});
  CheckPoint* cp = find<CheckPoint>();
  cp->activate();
  // Twelve ticks are past the halfway point, so both the frame and the sign of the scale have
  // changed and deactivation must undo both.
  ticks(12);
  cp->deactivate();
  EXPECT_FALSE(cp->active());
  EXPECT_FALSE(cp->enableHotUpdate());
  // Waits as long as a whole turn, so that a tween left running would show by pulling the scale
  // back towards -1.
  ticks(20);
  EXPECT_DOUBLE_EQ(cp->flag->scaleX(), 1);
  EXPECT_EQ(cp->flag->currentFrame(), 1u);
}

// ---- star and its shine ----

using StarTest = ObjectsTest;

TEST_F(StarTest, IsAKinematicSensorDiscWithoutUpdateOnTheBitmapPath) {
  open({{"Star", 300, 300}});
  Star* star = find<Star>();
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->body->type(), physics::BodyType::Kinematic);
  EXPECT_TRUE(star->body->shapes()[0]->sensor());
  EXPECT_DOUBLE_EQ(star->body->shapes()[0]->radius(), 14);
  EXPECT_EQ(script::bodyType(*star->body), "star");
  EXPECT_EQ(script::owner<Star>(*star->body), star);
  EXPECT_FALSE(star->enableUpdate);
  EXPECT_TRUE(star->enableTweener);
  // The angle is set by hand and must survive ten ticks: with enableUpdate off, the ticks do not
  // call the update that rocks the star.
  star->setRotation(5);
  ticks(10);
  EXPECT_DOUBLE_EQ(star->rotation(), 5);
}

TEST_F(StarTest, RockingSwingsBetweenAboutTwelveDegreesEitherWay) {
  open({{"Star", 300, 300}});
  Star* star = find<Star>();
  double low = 0, high = 0;
  for (int i = 0; i < 200; ++i) {
    // Calls update() directly because the ticks leave it out for this star. Both extremes start at
    // 0, so they move only if the star swings to both sides.
    star->update();
    low = std::min(low, star->rotation());
    high = std::max(high, star->rotation());
  }
  EXPECT_NEAR(high, 12.75, 0.76);
  EXPECT_NEAR(low, -12.75, 0.76);
  // Narrows the range above: the tolerance alone would let in 11.99, and this asks for more than
  // 12 degrees each way.
  EXPECT_GT(high, 12);
  EXPECT_LT(low, -12);
}

TEST_F(StarTest, ACollectedStarLeavesPlayAtOnceShrinksForThirtyTicksAndGoesBackToItsPool) {
  open({{"Star", 300, 300}});
  Star* star = find<Star>();
  // Keeps its own hold on the body, so that it can still be examined after collect() has taken it
  // out of the space.
  physics::BodyPtr body = star->body;
  // The pool belongs to the class name and not to this level, so it may already hold stars; the
  // test compares with this count instead of a fixed number.
  const std::size_t pooled = TK_GameObject::poolLength("Star");
  star->collect();
  EXPECT_FALSE(body->inSpace());
  EXPECT_EQ(script::owner<Star>(*body), nullptr);  // nothing can report it again
  EXPECT_TRUE(star->enableHotUpdate());
  star->collect();  // a second call does nothing
  // Halfway through the 30 ticks the scale is 1 - 15 / 30 = 0.5.
  ticks(15);
  EXPECT_NEAR(star->scaleX(), 0.5, 1e-9);
  EXPECT_FALSE(star->isDestroyed());
  ticks(15);
  EXPECT_TRUE(star->isDestroyed());
  // Exactly one more: the repeated collect() must not hand the same star back twice.
  EXPECT_EQ(TK_GameObject::poolLength("Star"), pooled + 1);
}

TEST_F(StarTest, TheShineRunsFortyTicksByItselfAlsoOffScreen) {
  // The 2 asks for two rooms, so that x 1000 is a place inside the level but out of view.
  open({}, {}, 2);
  for (double x : {300.0, 1000.0}) {  // on screen, and in the second room
    SCOPED_TRACE(x);
    auto* shine = TK_GameObject::createObject<StarEffect>();
    runtime::Point at{x, 200};
    game->core()->createObject(shine, game->core()->getLayerByName("Effects"), &at);
    EXPECT_TRUE(shine->enableHotUpdate());
    EXPECT_EQ(shine->sortingPriority, 6u);
    EXPECT_NEAR(shine->scaleX(), 0.2, 1e-9);
    EXPECT_EQ(shine->spriteView->name(), "CatchStarShine");
    // Growth from 0.2 to full size fills the first 20 of the 40 ticks.
    ticks(20);
    EXPECT_NEAR(shine->scaleX(), 1, 1e-9);
    // Stops at tick 39, the last one at which the shine still exists and its rotation can be read.
    ticks(19);
    // The angle is not a fixed number: it may go either way and be any whole number of degrees
    // from 20 to 50, which is why the sign is dropped and the value compared with its rounded
    // self.
    const double angle = std::abs(shine->rotation());
    EXPECT_GE(angle, 20);
    EXPECT_LE(angle, 50);
    EXPECT_DOUBLE_EQ(angle, std::round(angle));
    EXPECT_FALSE(shine->isDestroyed());
    ticks(1);
    EXPECT_TRUE(shine->isDestroyed());
  }
}

// ---- exit ----

class ExitTest : public ObjectsTest {
 protected:
  // An empty `stars` leaves the variable out, so the exit falls back on its own default; "0" is a
  // real count and opens the doors. The level has two rooms in either case, and `room` 1 puts the
  // exit in the one that starts off screen.
  Exit* openExit(const std::string& stars = "", int room = 0) {
    open({{"Exit", 350, 350, stars.empty() ? "" : variable("stars", "number", stars), room}}, {}, 2);
    return find<Exit>();
  }
};

TEST_F(ExitTest, ShowsTheStarsStillNeededAndTheLastStar) {
  Exit* exit = openExit("7");
  EXPECT_EQ(exit->stars(), 7u);
  EXPECT_EQ(exit->fldStars->text(), "7");
  EXPECT_DOUBLE_EQ(exit->fldStars->x(), 14);
  EXPECT_DOUBLE_EQ(exit->fldStars->y(), -102);
  EXPECT_EQ(exit->fldStars->style(), script::BitmapText::BROWN_SMALL);
  for (std::uint32_t n : {6u, 5u, 4u, 3u, 2u}) {
    exit->setStars(n);
    EXPECT_FALSE(exit->isLastStar());
  }
  // Exactly 1 counts as the last star; 0 does not, since nothing is left to collect.
  exit->setStars(1);
  EXPECT_TRUE(exit->isLastStar());
  exit->setStars(0);
  EXPECT_FALSE(exit->isLastStar());
  EXPECT_EQ(exit->fldStars->text(), "0");
}

TEST_F(ExitTest, TheDefaultCountIsFive) {
  Exit* exit = openExit();
  EXPECT_EQ(exit->stars(), 5u);
  EXPECT_EQ(exit->fldStars->text(), "5");
}

TEST_F(ExitTest, TheLastStarOpensTheDoorsTenTicksLaterAndTheExitOnceTheRightLeafHasSlidTwentyFivePixels) {
  Exit* exit = openExit("1");
  // Lets the exit come on screen first. Off screen, a count of zero is remembered but the ten
  // ticks before the doors move do not start.
  ticks(2);
  exit->setStars(0);
  EXPECT_TRUE(exit->enableHotUpdate());
  ticks(9);
  EXPECT_EQ(exit->portalSpiral, nullptr);
  ticks(1);
  ASSERT_NE(exit->portalSpiral, nullptr);
  // Index 0 is drawn first, so the portal lies behind the rest of the exit.
  EXPECT_EQ(exit->getChildIndex(exit->portalColor), 0);
  EXPECT_EQ(exit->getChildIndex(exit->portalSparks), 2);
  // The leaf passes 25 px at the slide's 38th step; the exit's update, which comes before the
  // tweener in a tick, sees it in the next tick.
  ticks(37);
  // The leaf covers 50 px in 75 ticks. After 37 steps it stands at 24.67 px, just short of the 25
  // that open the exit, and after 38 at 25.33.
  EXPECT_NEAR(exit->doorRight->x(), 50.0 * 37 / 75, 1e-9);
  ticks(1);
  EXPECT_NEAR(exit->doorRight->x(), 50.0 * 38 / 75, 1e-9);
  EXPECT_FALSE(exit->isOpened);
  ticks(1);
  EXPECT_TRUE(exit->isOpened);
  EXPECT_EQ(exit->doorLeft->currentFrame(), 2u);
  EXPECT_EQ(exit->doorRight->currentFrame(), 2u);
  // With the 39 steps already made this comes to 79, a few past the 75 at which the slide ends.
  ticks(40);
  EXPECT_DOUBLE_EQ(exit->doorRight->x(), 50);
  EXPECT_DOUBLE_EQ(exit->doorLeft->x(), -50);
  EXPECT_EQ(exit->doorLeft->parent(), nullptr);  // out of the exit's drawing when the slide ended
  // The spiral has been turning since the portal appeared, so one tick's turn is measured as a
  // difference rather than from an absolute angle.
  const double turned = exit->portalSpiral->rotation();
  ticks(1);
  EXPECT_NEAR(exit->portalSpiral->rotation() - turned, -1.5, 1e-6);
  // The rule clears it; the right leaf keeps x 50, so it opens again at the next update.
  exit->isOpened = false;
  ticks(1);
  EXPECT_TRUE(exit->isOpened);
}

TEST_F(ExitTest, ACountOfZeroInTheDocumentOpensTheDoorsTenTicksAfterTheExitComesOnScreen) {
  Exit* exit = openExit("0");
  EXPECT_EQ(exit->fldStars->text(), "0");
  // One tick for the exit to come on screen and ten for the delay.
  ticks(11);
  EXPECT_NE(exit->portalColor, nullptr);
}

TEST_F(ExitTest, ACountReachingZeroOffScreenWaitsForTheExitToComeIntoView) {
  Exit* exit = openExit("1", 1);
  ticks(2);
  EXPECT_FALSE(exit->onTheStage());
  exit->setStars(0);
  // Three times the usual delay, to show that it has not begun at all.
  ticks(30);
  EXPECT_EQ(exit->portalColor, nullptr);
  EXPECT_TRUE(exit->allStarsEarned);
  EXPECT_EQ(childrenShowing(*exit, "DoorCounterEffect"), 0);  // no counter effect off screen
  exit->onViewAdded();                                        // the objects camera brings it into view
  ticks(10);
  EXPECT_NE(exit->portalColor, nullptr);
}

TEST_F(ExitTest, AnEarnedExitIgnoresFurtherCountsAndPlaysNoCounterEffect) {
  Exit* exit = openExit("1");
  ticks(2);
  exit->setStars(0);
  // Outlasts the counter effect, which is gone 41 ticks after its count, so the zero below cannot
  // be confused with an effect still playing.
  ticks(45);
  EXPECT_EQ(childrenShowing(*exit, "DoorCounterEffect"), 0);  // the first effect has ended
  // The count was settled when it reached 0. Raising it afterwards must change neither the number
  // nor the text.
  exit->setStars(3);
  EXPECT_EQ(exit->stars(), 0u);
  EXPECT_EQ(exit->fldStars->text(), "0");
  EXPECT_EQ(childrenShowing(*exit, "DoorCounterEffect"), 0);
}

TEST_F(ExitTest, TheCounterEffectGrowsFadesAndIsReused) {
  Exit* exit = openExit("5");
  ticks(2);
  exit->setStars(4);
  ASSERT_EQ(childrenShowing(*exit, "DoorCounterEffect"), 1);
  // The effect is added as the last child and so drawn over the number. The pointer is kept to
  // recognise the same view later.
  TK_View* effect = exit->getViewAt(exit->numChildren() - 1);
  EXPECT_DOUBLE_EQ(effect->scaleX(), 0);
  // The number swells to 1.25 in six ticks and is back to 1 after twelve.
  ticks(6);
  EXPECT_NEAR(exit->fldStars->scaleX(), 1.25, 1e-9);
  ticks(6);
  EXPECT_NEAR(exit->fldStars->scaleX(), 1, 1e-9);
  // Fifteen ticks in, the fade has just begun; 26 more and the effect is out of the exit.
  ticks(3);
  EXPECT_NEAR(effect->alpha(), 0.99, 1e-9);
  ticks(26);
  EXPECT_EQ(childrenShowing(*exit, "DoorCounterEffect"), 0);
  exit->setStars(3);
  // The next count shows the very same view again instead of a new one.
  EXPECT_EQ(exit->getViewAt(exit->numChildren() - 1), effect);
}

// ---- chest ----

class ChestTest : public ObjectsTest {
 protected:
  // Two ticks pass before the chest is handed over, so the counts in the tests below run from
  // their call of open().
  Chest* openChest() {
    open({{"Chest", 350, 385}});
    ticks(2);
    return find<Chest>();
  }
};

TEST_F(ChestTest, IsASolidSandBoxDrawnLidFirst) {
  Chest* chest = openChest();
  ASSERT_EQ(chest->bodies.size(), 1u);
  const physics::Body& body = *chest->bodies[0];
  EXPECT_EQ(body.type(), physics::BodyType::Static);
  EXPECT_FALSE(body.shapes()[0]->sensor());
  EXPECT_TRUE(body.hasCallbackType(script::CallbackTypes::CHEST));
  // The user data holds an untyped pointer, so the chest is first cast to TK_View: a base's
  // address may differ from that of the whole object, and a direct cast to void* could then fail
  // to match.
  EXPECT_EQ(body.userData().view, static_cast<void*>(static_cast<TK_View*>(chest)));
  EXPECT_EQ(chest->getChildIndex(chest->top), 0);
  EXPECT_DOUBLE_EQ(chest->top->y(), -22);
  EXPECT_DOUBLE_EQ(chest->bays->scaleX(), 0.8);
  // The treasure exists from the start but is in no container, so it is not drawn until the chest
  // opens.
  EXPECT_EQ(chest->bays->parent(), nullptr);
  EXPECT_EQ(chest->sortingPriority, 2u);
}

TEST_F(ChestTest, OpeningShowsTheLightDropsTheBodyNextTickAndRaisesTheTreasure) {
  Chest* chest = openChest();
  physics::BodyPtr body = chest->bodies[0];
  int collected = 0;
  chest->onCollect().add(tavik::TK_Signal<TK_GameObject*>::Callback::closure([&](TK_GameObject* c) {
    EXPECT_EQ(c, chest);
    ++collected;
  }));
  chest->open();
  // A repeated call must not add a second light or fire the signal twice, hence the counts of 1
  // below.
  chest->open();  // the same landing reported again before the body has gone
  EXPECT_EQ(childrenShowing(*chest, "ChestLight"), 1);
  EXPECT_EQ(chest->getChildIndex(chest->chestLight), 1);
  EXPECT_TRUE(chest->opened);
  EXPECT_TRUE(body->inSpace());
  ticks(1);
  EXPECT_FALSE(body->inSpace());
  // Together 1 + 18 + 1 ticks: the treasure joins the chest on the 20th tick after opening. Its
  // rise takes 75 more, so the signal fires on the 95th.
  ticks(18);
  EXPECT_EQ(chest->bays->parent(), nullptr);
  ticks(1);
  EXPECT_EQ(chest->bays->parent(), chest);
  EXPECT_EQ(chest->getChildIndex(chest->bays), 1);  // over the lid, under the light and the chest
  EXPECT_TRUE(chest->enableHotUpdate());
  ticks(74);
  EXPECT_EQ(collected, 0);
  ticks(1);
  EXPECT_EQ(collected, 1);
  EXPECT_DOUBLE_EQ(chest->bays->y(), -150);
  ticks(200);  // the treasure waits above the chest for the GUI
  EXPECT_EQ(collected, 1);
  EXPECT_DOUBLE_EQ(chest->bays->y(), -150);
  EXPECT_EQ(chest->bays->parent(), chest);
}

TEST_F(ChestTest, SparklesTwinkleOneEveryEightTicksInTableOrder) {
  Chest* chest = openChest();
  chest->open();
  ticks(1);
  EXPECT_EQ(chest->lightIndex, 1);
  // Fifty ticks in all. With one sparkle at tick 1 and another every eight ticks, the seventh
  // starts at tick 49, which leaves the index at 7. The range for `lit` allows one of the seven to
  // have no size at that moment.
  ticks(49);
  int lit = 0;
  for (TK_SpriteView* light : chest->lights)
    if (light->scaleX() > 0) ++lit;
  EXPECT_GE(lit, 6);
  EXPECT_LE(lit, 7);
  EXPECT_EQ(chest->lightIndex, 7);
  EXPECT_EQ(chest->timer, 50);
}

TEST_F(ChestTest, CollectingToTheGuiFliesShrinksAndBurstsTheTreasure) {
  Chest* chest = openChest();
  auto* gui = TK_ViewContainer::create();
  chest->open();
  // The treasure has just finished its rise and announced itself, the point at which a GUI may
  // take it.
  ticks(95);
  chest->collectToGUI({100, 200}, {600, 20});
  // Adding the treasure to the GUI takes it out of the chest, so its coordinates are now those of
  // the GUI.
  gui->addView(chest->bays);
  EXPECT_DOUBLE_EQ(chest->bays->x(), 100);
  // The flight starts where the treasure hung: 150 px above the given point, plus 18, so 200 - 150
  // + 18 = 68.
  EXPECT_DOUBLE_EQ(chest->bays->y(), 200 - 150 + 18);
  ticks(45);
  EXPECT_DOUBLE_EQ(chest->bays->x(), 600);
  EXPECT_DOUBLE_EQ(chest->bays->y(), 20);
  // The flight took 45 ticks; after 20 more for the shrinking the burst plays in the container
  // that held the treasure, not in the chest.
  ticks(20);
  ASSERT_NE(chest->effect, nullptr);
  EXPECT_EQ(chest->effect->parent(), gui);
  EXPECT_FALSE(chest->opened);
  ticks(40);
  // The chest forgets both pictures once they are gone, so neither pointer may be used after this.
  // The GUI is empty by then and can be disposed of alone.
  EXPECT_EQ(chest->bays, nullptr);
  EXPECT_EQ(chest->effect, nullptr);
  EXPECT_EQ(gui->numChildren(), 0u);
  EXPECT_NEAR(chest->chestLight->scaleX(), 0, 1e-9);
  gui->dispose();
}

}  // namespace
}  // namespace objects_test
