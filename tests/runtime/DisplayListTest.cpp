/*
 * Builds small sprite trees, on and off a stage, and checks child order, refused calls, event
 * order and what a child reports once its parents are gone. The event test attaches an EventLog to
 * each object and compares whole sequences, so both the order and the absence of extra events are
 * checked. The log is cleared between steps so that each expected list covers one step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Errors.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

using namespace runtime;

namespace {

std::shared_ptr<Sprite> named(const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->setName(name);
  return s;
}

// Records "<event>:<name>" for the listed events on each object.
struct EventLog {
  std::vector<std::string> lines;
  // The closure keeps this and a reference to the object, so the log and the object must both be
  // alive whenever the event fires.
  void watch(DisplayObject& o) {
    for (const char* type : {Event::ADDED, Event::REMOVED, Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE}) {
      std::string t = type;
      o.addEventListener(type, EventListener::closure([this, t, &o](Event&) { lines.push_back(t + ":" + o.name()); }));
    }
  }
};

}  // namespace

TEST(DisplayList, ChildOrderAndLookups) {
  auto box = std::make_shared<Sprite>();
  auto a = named("a"), b = named("b"), c = named("c");
  box->addChild(a);
  box->addChild(b);
  box->addChildAt(c, 0);
  EXPECT_EQ(box->getChildAt(0), c);
  // Inserting c at 0 shifted the others up, giving c, a, b.
  EXPECT_EQ(box->getChildIndex(b.get()), 2);
  EXPECT_EQ(box->getChildByName("a"), a);
  EXPECT_EQ(box->getChildByName("zzz"), nullptr);

  box->addChild(c);  // already a child: moves to the top
  // c is taken out before it goes back on top, so the order is a, b, c and its index is 2, not 3.
  EXPECT_EQ(box->getChildIndex(c.get()), 2);
  box->setChildIndex(c.get(), 0);
  EXPECT_EQ(box->getChildAt(0), c);

  auto inner = named("inner");
  a->addChild(inner);
  EXPECT_TRUE(box->contains(inner.get()));
  // An object counts as containing itself.
  EXPECT_TRUE(box->contains(box.get()));
  EXPECT_FALSE(a->contains(b.get()));

  auto other = std::make_shared<Sprite>();
  other->addChild(b);  // taken from its former parent
  EXPECT_EQ(b->parent(), other.get());
  // Adding b elsewhere removed it here, which leaves c and a.
  EXPECT_EQ(box->numChildren(), 2);

  box->removeChildren();
  EXPECT_EQ(box->numChildren(), 0);
  EXPECT_EQ(a->parent(), nullptr);
}

TEST(DisplayList, BadIndicesAndStrangersAreRefused) {
  auto box = std::make_shared<Sprite>();
  auto a = named("a");
  box->addChild(a);
  auto stranger = named("stranger");
  EXPECT_THROW(box->getChildAt(1), RangeError);
  EXPECT_THROW(box->getChildAt(-1), RangeError);
  // With one child, index 1 would append, so 2 is the first position past the end.
  EXPECT_THROW(box->addChildAt(stranger, 2), RangeError);
  EXPECT_THROW(box->removeChildAt(5), RangeError);
  EXPECT_THROW(box->setChildIndex(a.get(), 1), RangeError);
  EXPECT_THROW(box->removeChildren(0, 3), RangeError);
  EXPECT_THROW(box->removeChild(stranger.get()), ArgumentError);
  EXPECT_THROW(box->getChildIndex(stranger.get()), ArgumentError);
  EXPECT_THROW(box->addChild(nullptr), ArgumentError);
  EXPECT_THROW(a->addChild(box), ArgumentError);  // an ancestor
  EXPECT_THROW(box->addChild(box), ArgumentError);
  EXPECT_THROW(box->addChild(std::make_shared<Stage>()), ArgumentError);
  // The refused calls must leave the tree as it was, with a still the single child.
  EXPECT_EQ(box->numChildren(), 1);
  EXPECT_EQ(stranger->parent(), nullptr);
}

TEST(DisplayList, StageEventsReachTheWholeSubtreeParentFirst) {
  auto stage = std::make_shared<Stage>();
  auto top = named("top"), mid = named("mid"), leaf = named("leaf");
  mid->addChild(leaf);
  top->addChild(mid);
  // The log is attached after the subtree is built, so the "added" events of mid and leaf are not
  // recorded.
  EventLog log;
  log.watch(*top);
  log.watch(*mid);
  log.watch(*leaf);

  stage->addChild(top);
  // "added" goes only to the object that was added, while "addedToStage" also goes to its
  // descendants.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"added:top", "addedToStage:top", "addedToStage:mid",
                                                 "addedToStage:leaf"}));
  EXPECT_EQ(leaf->stage(), stage.get());

  log.lines.clear();
  top->removeChild(mid.get());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"removed:mid", "removedFromStage:mid", "removedFromStage:leaf"}));
  EXPECT_EQ(leaf->stage(), nullptr);
  EXPECT_EQ(top->stage(), stage.get());

  log.lines.clear();
  auto offStage = std::make_shared<Sprite>();
  offStage->addChild(mid);  // off the stage: only "added"
  EXPECT_EQ(log.lines, (std::vector<std::string>{"added:mid"}));

  log.lines.clear();
  // The old parent is left first, so "removed" comes before "added". There is no
  // "removedFromStage", because mid was not on the stage.
  top->addChild(mid);  // from an off-stage parent onto the stage
  EXPECT_EQ(log.lines, (std::vector<std::string>{"removed:mid", "added:mid", "addedToStage:mid", "addedToStage:leaf"}));
}

TEST(DisplayList, StageIsStillKnownWhileLeavingAndListenersMayReshapeTheTree) {
  auto stage = std::make_shared<Stage>();
  auto a = named("a"), b = named("b"), c = named("c");
  a->addChild(b);
  stage->addChild(a);
  Stage* seen = nullptr;
  // Reads the stage from inside the event: the pointer must still be set while listeners run and
  // is cleared only afterwards.
  b->addEventListener(Event::REMOVED_FROM_STAGE, EventListener::closure([&](Event&) { seen = b->stage(); }));
  // A listener that moves a child elsewhere while it joins the stage.
  c->addEventListener(Event::ADDED_TO_STAGE, EventListener::closure([&](Event&) { a->addChild(c); }));
  // The listener moves c under a while this call is still running, so addChild must cope with the
  // child having a different parent by the time the event returns.
  stage->addChild(c);
  EXPECT_EQ(c->parent(), a.get());
  stage->removeChild(a.get());
  EXPECT_EQ(seen, stage.get());
  EXPECT_EQ(c->stage(), nullptr);
  // c had moved under a, so removing a takes both off and leaves the stage empty.
  EXPECT_EQ(stage->numChildren(), 0);
}

TEST(DisplayList, DroppingParentsAndStagesLeavesChildrenUsable) {
  auto leaf = named("leaf");
  {
    // The stage and the box die at the end of this block, while leaf lives on through the pointer
    // held outside it.
    auto stage = std::make_shared<Stage>();
    auto box = std::make_shared<Sprite>();
    box->addChild(leaf);
    stage->addChild(box);
    EXPECT_EQ(leaf->stage(), stage.get());
  }
  // A child must not keep pointers to a destroyed parent or stage, or these calls would return
  // dangling addresses.
  EXPECT_EQ(leaf->parent(), nullptr);
  EXPECT_EQ(leaf->stage(), nullptr);
  auto again = std::make_shared<Sprite>();
  // Adding the orphan again must not try to detach it from the box that no longer exists.
  again->addChild(leaf);
  EXPECT_EQ(leaf->parent(), again.get());
}
