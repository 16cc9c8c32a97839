/*
 * Draws a joint for the editor and keeps a table from joint to view, so the view can be found from
 * its joint. setJoint binds a view to a joint; setFirstObject and setSecondObject create the joint
 * and complete it. redraw works the whole picture out again from the positions of the joint's
 * objects. dispose, called directly or through the joint's close event, undoes the binding and
 * returns the view to its pool.
 */
#include "tavik/editor/components/TK_JointView.h"

#include <cmath>
#include <map>
#include <vector>

#include "runtime/DisplayObjectContainer.h"
#include "tavik/platform/objects/TK_GameObject.h"
#include "tavik/platform/objects/TK_Joint.h"

namespace tavik {
namespace {

constexpr double kPi = 3.141592653589793;

// The table is never freed, so it outlives static objects at exit. It holds raw pointers, which is
// why dispose must take the entry out.
std::map<const TK_Joint*, TK_JointView*>& views() {
  static auto* table = new std::map<const TK_Joint*, TK_JointView*>();
  return *table;
}

// The graphics layer has no circles: a 32-gon stands for one.
void fillCircle(runtime::Graphics& g, double cx, double cy, double r, std::uint32_t rgb) {
  g.beginFill(rgb);
  // Step 32 comes back to the starting point and closes the outline.
  for (int i = 0; i <= 32; ++i) {
    double a = 2 * kPi * i / 32;
    if (i == 0) {
      g.moveTo(cx + r, cy);
    } else {
      g.lineTo(cx + r * std::cos(a), cy + r * std::sin(a));
    }
  }
  g.endFill();
}

}  // namespace

std::shared_ptr<TK_JointView> TK_JointView::create() { return acquire(); }

TK_JointView* TK_JointView::getView(const TK_Joint* joint) {
  auto it = views().find(joint);
  return it == views().end() ? nullptr : it->second;
}

TK_JointView::TK_JointView() : closeListener_(runtime::EventListener::bind<&TK_JointView::onClose>(this)) {
  setMouseChildren(false);
}

std::shared_ptr<runtime::Sprite> TK_JointView::makeAxis() {
  auto axis = std::make_shared<runtime::Sprite>();
  fillCircle(axis->graphics(), 0, 0, AXIS_RADIUS, OUTER_COLOR);
  // Painted over the larger circle, leaving a 2 px ring of the outer colour.
  fillCircle(axis->graphics(), 0, 0, AXIS_RADIUS - 2, INNER_COLOR);
  return axis;
}

void TK_JointView::setJoint(TK_Joint* j) {
  joint = j;
  joint->addEventListener(runtime::Event::CLOSE, closeListener_);
  line = std::make_shared<runtime::Sprite>();
  firstAxis = makeAxis();
  secondAxis = makeAxis();
  // The line goes in first so that the circles cover its ends.
  addChild(line);
  addChild(firstAxis);
  addChild(secondAxis);
  views()[joint] = this;
  if (joint->firstObject) redraw();
}

void TK_JointView::setFirstObject(TK_GameObject* object) {
  TK_Joint* j = TK_Joint::create();
  j->generateID();
  j->setObject(object);
  setJoint(j);
  secondAxis->setVisible(false);
}

void TK_JointView::setSecondObject(TK_GameObject* object) {
  if (!joint) return;
  secondAxis->setVisible(true);
  joint->setObject(object);
  redraw();
}

void TK_JointView::setSelected(bool v) {
  _selected = v;
  redraw();
}

void TK_JointView::redraw(bool changeColor) {
  // An unbound view draws nothing; setSelected then just stores the flag.
  if (!joint || !joint->firstObject || !line) return;
  runtime::Point p1{joint->firstObject->x(), joint->firstObject->y()};
  runtime::Point p2 = joint->secondObject ? runtime::Point{joint->secondObject->x(), joint->secondObject->y()}
                                          : runtime::Point{mouseX(), mouseY()};
  double dx = p2.x - p1.x, dy = p2.y - p1.y;
  // atan yields -90 to 90 degrees, so a line pointing left needs half a turn more: dx -10, dy 10
  // gives -45 + 180 = 135. A vertical line is set apart because dy / dx would divide by zero.
  double angle = dx == 0 ? (dy >= 0 ? 90 : -90) : std::atan(dy / dx) * 180 / kPi;
  if (dx < 0) angle += dy >= 0 ? 180 : -180;
  double length = std::hypot(dx, dy);

  line->setX(p1.x);
  line->setY(p1.y);
  line->setRotation(angle);
  firstAxis->setX(p1.x);
  firstAxis->setY(p1.y);
  secondAxis->setX(p2.x);
  secondAxis->setY(p2.y);
  runtime::Graphics& g = line->graphics();
  g.clear();
  graphics().clear();

  std::uint32_t inner = changeColor ? WRONG_INNER_COLOR : INNER_COLOR;
  std::uint32_t outer = changeColor ? WRONG_OUTER_COLOR : OUTER_COLOR;
  if (_selected) {
    g.lineStyle(8, SELECTED_COLOR);
    fillCircle(graphics(), p1.x, p1.y, AXIS_RADIUS + 2, SELECTED_COLOR);
    fillCircle(graphics(), p2.x, p2.y, AXIS_RADIUS + 2, SELECTED_COLOR);
  } else {
    g.lineStyle(8, outer, 0);
  }
  g.moveTo(0, 0);
  // The line is drawn flat along its own x axis, and the sprite's rotation swings its end onto p2.
  g.lineTo(length, 0);
  g.lineStyle(OUTER_THICKNESS, outer);
  g.moveTo(0, 0);
  g.lineTo(length, 0);
  g.lineStyle(INNER_THICKNESS, inner);
  // Dashes start every 10 px and the last is cut at the end: length 24 gives 0-7, 10-17 and 20-24.
  for (double start = 0; start < length; start += DASH_SIZE + DASH_SPACING) {
    g.moveTo(start, 0);
    g.lineTo(std::min(start + DASH_SIZE, length), 0);
  }
  g.lineStyle();
}

void TK_JointView::onClose(runtime::Event&) { dispose(); }

void TK_JointView::dispose(runtime::Event*) {
  // A repeated call stops here, so the view is not released twice.
  if (isPooled()) return;
  if (auto* p = parent()) p->removeChild(this);
  removeChildren();
  graphics().clear();
  if (joint) {
    joint->removeEventListener(runtime::Event::CLOSE, closeListener_);
    auto it = views().find(joint);
    // Another view may have registered for this joint since; its entry must stay.
    if (it != views().end() && it->second == this) views().erase(it);
  }
  joint = nullptr;
  line.reset();
  firstAxis.reset();
  secondAxis.reset();
  _selected = false;
  // Comes last, when the fields are cleared, so the next user gets a blank view.
  release();
}

}  // namespace tavik
