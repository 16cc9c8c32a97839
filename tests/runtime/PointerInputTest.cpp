/*
 * Drives a Stage with made-up pointer and finger input and checks which object receives it. The
 * tests build shapes and sprites of known size, then call inputTargetAt() and hitTestPoint()
 * directly or send moves, presses and touches. For the events, a PointerLog listens on the watched
 * objects and writes one line for each, so both kind and order can be compared. The stage carries
 * state from call to call (pointer place, pressed object, live touches), so later steps of a test
 * depend on earlier ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/MouseEvent.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/TouchEvent.h"

using namespace runtime;

namespace {

std::shared_ptr<Shape> box(double x, double y, double w, double h) {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0xFFFFFF);
  s->graphics().drawRect(x, y, w, h);
  return s;
}

std::shared_ptr<Sprite> button(const std::string& name, double x, double y) {
  auto b = std::make_shared<Sprite>();
  b->setName(name);
  b->addChild(box(0, 0, 20, 20));
  b->setX(x);
  b->setY(y);
  return b;
}

struct PointerLog {
  std::vector<std::string> lines;
  void watch(DisplayObject& o) {
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::MOUSE_OVER,
                             MouseEvent::MOUSE_OUT, MouseEvent::RELEASE_OUTSIDE, TouchEvent::TOUCH_BEGIN,
                             TouchEvent::TOUCH_END, TouchEvent::TOUCH_OUT}) {
      std::string t = type;
      // The closure keeps `this` and a reference to the object, so both must outlive the events
      // sent. A line reads like "click:a", or "touchBegin:left#1" with the touch id.
      o.addEventListener(type, EventListener::closure([this, t, &o](Event& e) {
        std::string line = t;
        line += ':';
        line += o.name();
        if (auto* te = dynamic_cast<TouchEvent*>(&e)) {
          line += '#';
          line += std::to_string(te->touchPointID);
        }
        lines.push_back(line);
      }));
    }
  }
};

}  // namespace

TEST(PointerInput, TargetsHonourTheInputSwitches) {
  auto stage = std::make_shared<Stage>();
  auto panel = std::make_shared<Sprite>();
  panel->setName("panel");
  auto a = button("a", 0, 0);
  auto inner = button("inner", 5, 5);  // inside a
  a->addChild(inner);
  panel->addChild(a);
  auto b = button("b", 50, 0);
  panel->addChild(b);
  auto cover = button("cover", 40, 0);  // over the left part of b
  panel->addChild(cover);
  stage->addChild(panel);

  // The hits fall on Shapes, yet the answer is the Sprite that holds them. `a` covers 0..20 and
  // `inner` 5..25 on both axes, so (2, 2) is in `a` alone.
  EXPECT_EQ(stage->inputTargetAt(2, 2), a.get());       // a's own shape: a takes it
  EXPECT_EQ(stage->inputTargetAt(10, 10), inner.get());  // the topmost container
  EXPECT_EQ(stage->inputTargetAt(55, 5), cover.get());
  EXPECT_EQ(stage->inputTargetAt(65, 5), b.get());
  EXPECT_EQ(stage->inputTargetAt(200, 200), stage.get());  // nothing hit: the stage

  a->setMouseChildren(false);  // a takes input for its children as one piece
  EXPECT_EQ(stage->inputTargetAt(10, 10), a.get());
  cover->setMouseEnabled(false);
  cover->setMouseChildren(false);  // lets the pointer through to what lies beneath
  EXPECT_EQ(stage->inputTargetAt(55, 5), b.get());
  inner->setVisible(false);
  a->setMouseChildren(true);
  EXPECT_EQ(stage->inputTargetAt(10, 10), a.get());
  // Switching off the panel's children makes it the target itself; with its own input off too, the
  // hit falls to the stage.
  panel->setMouseChildren(false);
  EXPECT_EQ(stage->inputTargetAt(65, 5), panel.get());
  panel->setMouseEnabled(false);
  EXPECT_EQ(stage->inputTargetAt(65, 5), stage.get());
}

TEST(PointerInput, HitTestPointByBoundsOrByShape) {
  auto stage = std::make_shared<Stage>();
  auto ring = std::make_shared<Shape>();
  ring->graphics().beginFill(0xFF0000);
  ring->graphics().drawRect(0, 0, 30, 30);
  ring->graphics().drawRect(10, 10, 10, 10);  // a hole (even-odd)
  ring->setX(100);
  stage->addChild(ring);
  // Local (15, 15) is within the bounds but in the hole.
  EXPECT_TRUE(ring->hitTestPoint(115, 15, false));
  EXPECT_FALSE(ring->hitTestPoint(115, 15, true));
  EXPECT_TRUE(ring->hitTestPoint(105, 5, true));
  EXPECT_FALSE(ring->hitTestPoint(95, 5, false));
  auto line = std::make_shared<Shape>();
  line->graphics().lineStyle(6, 0);
  line->graphics().moveTo(0, 100);
  line->graphics().lineTo(50, 100);
  stage->addChild(line);
  // A 6 px stroke centred on y 100 reaches from 97 to 103.
  EXPECT_TRUE(line->hitTestPoint(25, 102, true));
  EXPECT_FALSE(line->hitTestPoint(25, 105, true));
}

TEST(PointerInput, MouseOverOutClickAndReleaseOutside) {
  auto stage = std::make_shared<Stage>();
  auto a = button("a", 0, 0), b = button("b", 50, 0);
  stage->addChild(a);
  stage->addChild(b);
  PointerLog log;
  log.watch(*a);
  log.watch(*b);

  stage->pointerMove(5, 5);
  stage->pointerButton(true, 5, 5);
  stage->pointerButton(false, 6, 6);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"mouseOver:a", "mouseDown:a", "mouseUp:a", "click:a"}));

  log.lines.clear();
  stage->pointerButton(true, 5, 5);
  // Pressed on `a` and let go over `b`: no click, as the two ends differ, but `a` still learns of
  // the release.
  stage->pointerMove(55, 5);
  stage->pointerButton(false, 55, 5);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"mouseDown:a", "mouseOut:a", "mouseOver:b", "mouseUp:b",
                                                 "releaseOutside:a"}));

  // A change under a resting pointer is noticed at the next frame's check.
  log.lines.clear();
  b->setX(200);
  stage->refreshPointer();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"mouseOut:b"}));
  // A pressed object that is dropped meanwhile gets nothing and breaks nothing.
  log.lines.clear();
  stage->pointerButton(true, 5, 5);
  stage->removeChild(a.get());
  // The test's own reference goes too, so the stage must cope with a pressed object that may no
  // longer exist.
  a.reset();
  stage->pointerButton(false, 5, 5);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"mouseOver:a", "mouseDown:a"}));
}

TEST(PointerInput, TouchPointsAreTrackedPerFinger) {
  auto stage = std::make_shared<Stage>();
  auto left = button("left", 0, 0), jump = button("jump", 100, 0);
  stage->addChild(left);
  stage->addChild(jump);
  PointerLog log;
  log.watch(*left);
  log.watch(*jump);

  stage->touchBegin(7, 5, 5);
  stage->touchBegin(9, 105, 5);
  stage->touchEnd(7, 5, 5);
  // Ids in the log are 1 and 2 in the order the fingers came down, not the 7 and 9 passed in. An
  // unknown finger, 42, logs nothing.
  stage->touchMove(9, 150, 5);  // slides off the jump button
  stage->touchMove(9, 105, 5);  // and back: nothing
  stage->touchEnd(9, 105, 5);
  stage->touchMove(42, 5, 5);   // a finger never begun
  EXPECT_EQ(log.lines, (std::vector<std::string>{"touchBegin:left#1", "touchBegin:jump#2", "touchEnd:left#1",
                                                 "touchOut:jump#2", "touchEnd:jump#2"}));
}
