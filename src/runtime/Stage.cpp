/*
 * Routes pointer, touch and key input to display objects and draws the stage through Cairo.
 * Pointer input is hit-tested from the top down, hover is updated, and then the event is sent.
 * Hover, press and touch targets are remembered weakly, so a destroyed object just drops out,
 * while a local shared_ptr keeps the current target alive through its own listeners. An overlay,
 * when set, receives the same pointer and touch input. render() draws into a surface the stage
 * owns and renderInto() into the caller's pixels, both by way of compose().
 */
#include "runtime/Stage.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/KeyboardEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Renderer.h"
#include "runtime/SampledDraws.h"
#include "runtime/TouchEvent.h"

namespace runtime {
namespace {

// Kept outside any stage, so pointerPosition(nullptr) can still give the last position.
Point& lastPointer() {
  static auto* p = new Point();
  return *p;
}

// The topmost input target in container `c` at local point p, or null to look further down.
// A hit on a non-interactive child (shape, bitmap, art part) makes the container the target;
// an object with mouseEnabled false lets the hit through to whatever lies beneath.
DisplayObject* findTarget(const DisplayObjectContainer& c, Point p) {
  if (!c.insideMask(p)) return nullptr;
  auto* self = const_cast<DisplayObjectContainer*>(&c);
  // With mouseChildren off the whole subtree counts as one shape, and only the container itself
  // can be the target.
  if (!c.mouseChildren()) return c.mouseEnabled() && c.hitShapeLocal(p) ? self : nullptr;
  const auto& kids = c.children();
  // Backwards, because later children are drawn on top of earlier ones.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    const DisplayObject& child = **it;
    // The matrix is tested here because the next line inverts it.
    if (!child.visible() || child.isMask() || !child.matrix().drawable()) continue;
    Point cp = child.matrix().inverted().transformPoint(p);
    if (child.isInteractive()) {
      // The cast relies on isInteractive() being true only for containers. A null result lets the
      // search go on to the siblings beneath.
      if (DisplayObject* t = findTarget(static_cast<const DisplayObjectContainer&>(child), cp)) return t;
    } else if (child.mouseEnabled() && c.mouseEnabled() && child.hitShapeLocal(cp)) {
      return self;
    }
  }
  // The container's own content comes last, as it lies beneath the children.
  return c.mouseEnabled() && c.hitContent(p.x, p.y) ? self : nullptr;
}

}  // namespace

Stage::Stage(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
  stage_ = this;
}

Stage::~Stage() = default;

void Stage::setFrameRate(double fps) {
  // Written as a negated test so that NaN also becomes 0.
  if (!(fps > 0)) fps = 0;
  frameRate_ = std::min(fps, 1000.0);
}

void Stage::setQuality(const std::string& q) {
  std::string lower;
  for (char ch : q) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // Any other name leaves the quality as it was. The lower-case form is stored because compose()
  // compares it with "low" exactly.
  if (lower == "low" || lower == "medium" || lower == "high" || lower == "best") quality_ = lower;
}

Point Stage::pointerPosition(const Stage* stage) { return stage ? stage->pointer_ : lastPointer(); }

DisplayObject* Stage::inputTargetAt(double x, double y) {
  DisplayObject* t = findTarget(*this, {x, y});
  // Empty areas belong to the stage, so the result is never null.
  return t ? t : this;
}

// Gives null for an object that no shared_ptr owns; the callers then send it nothing. `target`
// itself must not be null.
std::shared_ptr<DisplayObject> Stage::holdTarget(DisplayObject* target) {
  std::shared_ptr<DisplayObject> held = target->weak_from_this().lock();
  return held;
}

void Stage::sendMouse(DisplayObject* target, const char* type) {
  Point local = target->globalToLocal(pointer_);
  MouseEvent e(type, pointer_.x, pointer_.y, local.x, local.y, buttonDown_);
  target->dispatchEvent(e);
}

void Stage::setHover(DisplayObject* target) {
  std::shared_ptr<DisplayObject> old = hover_.lock();
  if (old.get() == target) return;
  std::shared_ptr<DisplayObject> next = holdTarget(target);
  // Stored before the events go out, so a listener that causes another hover update compares with
  // the new target and not the old one.
  hover_ = next;
  if (old) sendMouse(old.get(), MouseEvent::MOUSE_OUT);
  if (next) sendMouse(next.get(), MouseEvent::MOUSE_OVER);
}

void Stage::pointerMove(double x, double y) {
  pointer_ = lastPointer() = {x, y};
  pointerInside_ = true;
  if (std::shared_ptr<DisplayObject> target = holdTarget(inputTargetAt(x, y))) {
    setHover(target.get());
    sendMouse(target.get(), MouseEvent::MOUSE_MOVE);
  }
  if (overlay_) overlay_->pointerMove(x, y);
}

void Stage::pointerButton(bool down, double x, double y) {
  pointerButtonOnStage(down, x, y);
  if (overlay_) overlay_->pointerButton(down, x, y);
}

void Stage::pointerButtonOnStage(bool down, double x, double y) {
  pointer_ = lastPointer() = {x, y};
  pointerInside_ = true;
  std::shared_ptr<DisplayObject> target = holdTarget(inputTargetAt(x, y));
  if (!target) return;
  // Hover goes first, so a press that arrives without a move still sends MOUSE_OVER before
  // MOUSE_DOWN.
  setHover(target.get());
  if (down) {
    buttonDown_ = true;
    press_ = target;
    sendMouse(target.get(), MouseEvent::MOUSE_DOWN);
    return;
  }
  // The button and press state are cleared before MOUSE_UP, so the event reports the button as up
  // and its listeners see no press in progress.
  buttonDown_ = false;
  std::shared_ptr<DisplayObject> pressed = press_.lock();
  press_.reset();
  sendMouse(target.get(), MouseEvent::MOUSE_UP);
  if (!pressed) return;
  if (pressed == target) {
    sendMouse(target.get(), MouseEvent::CLICK);
  } else {
    // Releasing on a descendant of the pressed container is neither a click nor a release outside:
    // the descendant gets MOUSE_UP and nothing more follows.
    bool inside = pressed->isContainer() && static_cast<DisplayObjectContainer&>(*pressed).contains(target.get());
    if (!inside) sendMouse(pressed.get(), MouseEvent::RELEASE_OUTSIDE);
  }
}

// The button and press state stay, so a drag that leaves the stage and comes back can still end in
// CLICK or RELEASE_OUTSIDE.
void Stage::pointerLeave() {
  pointerInside_ = false;
  std::shared_ptr<DisplayObject> old = hover_.lock();
  hover_.reset();
  if (old) sendMouse(old.get(), MouseEvent::MOUSE_OUT);
}

// Repeats the hit test at the last position, for objects that moved or changed under a resting
// pointer. It can send MOUSE_OUT and MOUSE_OVER but no MOUSE_MOVE.
void Stage::refreshPointer() {
  if (!pointerInside_) return;
  std::shared_ptr<DisplayObject> target = holdTarget(inputTargetAt(pointer_.x, pointer_.y));
  if (target) setHover(target.get());
}

void Stage::sendTouch(DisplayObject* target, const char* type, const Touch& t, double x, double y) {
  Point local = target->globalToLocal({x, y});
  TouchEvent e(type, t.id, t.primary, x, y, local.x, local.y);
  target->dispatchEvent(e);
}

void Stage::touchBegin(std::int64_t finger, double x, double y) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger == finger; });
  if (it != touches_.end()) touches_.erase(it);  // a begin without its end: start afresh
  std::shared_ptr<DisplayObject> target = holdTarget(inputTargetAt(x, y));
  // A touch is primary only if no other is down. If A and B are down, A lifts and C lands, C is
  // not primary because B is still held.
  Touch t{finger, nextTouchId_++, touches_.empty(), target};
  touches_.push_back(t);
  if (target) sendTouch(target.get(), TouchEvent::TOUCH_BEGIN, t, x, y);
  if (overlay_) overlay_->touchBegin(finger, x, y);
}

void Stage::touchMove(std::int64_t finger, double x, double y) {
  // The overlay is told first, because an unknown finger returns early below.
  if (overlay_) overlay_->touchMove(finger, x, y);
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger == finger; });
  if (it == touches_.end()) return;
  // Events use this copy, and `it` is last written before any is sent: a listener that adds or
  // ends a touch would invalidate the iterator.
  Touch t = *it;
  std::shared_ptr<DisplayObject> target = holdTarget(inputTargetAt(x, y));
  std::shared_ptr<DisplayObject> old = t.over.lock();
  it->over = target;
  if (old && old != target) {
    // Moving onto a descendant does not count as leaving the container.
    bool inside = old->isContainer() && static_cast<DisplayObjectContainer&>(*old).contains(target.get());
    if (!inside) sendTouch(old.get(), TouchEvent::TOUCH_OUT, t, x, y);
  }
  if (target) sendTouch(target.get(), TouchEvent::TOUCH_MOVE, t, x, y);
}

void Stage::touchEnd(std::int64_t finger, double x, double y) {
  if (overlay_) overlay_->touchEnd(finger, x, y);
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger == finger; });
  if (it == touches_.end()) return;
  Touch t = *it;
  // Removed before the event, so a touch begun by a listener does not count this one as still
  // down. TOUCH_END goes to whatever lies under the finger now, not to where the touch began.
  touches_.erase(it);
  std::shared_ptr<DisplayObject> target = holdTarget(inputTargetAt(x, y));
  if (target) sendTouch(target.get(), TouchEvent::TOUCH_END, t, x, y);
}

void Stage::dispatchKey(const char* type, int keyCode, int charCode, bool shift, bool ctrl, bool alt) {
  KeyboardEvent e(type, keyCode, charCode, shift, ctrl, alt);
  // Keys go to the stage itself; no hit test or hover target is involved.
  dispatchEvent(e);
}

// The returned surface still belongs to the stage and is drawn over by the next call, so callers
// must not destroy it.
cairo_surface_t* Stage::render() {
  if (!frame_) {
    frame_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
    frameCr_.reset(cairo_create(frame_.get()));
  }
  if (cairo_status(frameCr_.get()) != CAIRO_STATUS_SUCCESS) {
    // A failed drawing call leaves a context unusable: start over with a fresh one.
    frameCr_.reset(cairo_create(frame_.get()));
  }
  compose(frameCr_.get());
  cairo_surface_flush(frame_.get());
  return frame_.get();
}

bool Stage::renderInto(void* pixels, int stride) {
  if (!pixels) return false;
  // The wrapper around the caller's pixels is reused while address and stride stay the same. Cairo
  // draws straight into that memory, which must hold height_ rows of `stride` bytes.
  if (!target_ || pixels != targetPixels_ || stride != targetStride_ ||
      cairo_status(targetCr_.get()) != CAIRO_STATUS_SUCCESS) {
    targetCr_.reset();
    target_.reset(cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width_,
                                                      height_, stride));
    targetPixels_ = pixels;
    targetStride_ = stride;
    if (cairo_surface_status(target_.get()) != CAIRO_STATUS_SUCCESS) {
      // Dropped so that the next call tries again instead of reusing a failed surface.
      target_.reset();
      return false;
    }
    targetCr_.reset(cairo_create(target_.get()));
  }
  compose(targetCr_.get());
  cairo_surface_flush(target_.get());
  return true;
}

void Stage::compose(cairo_t* cr) {
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // The backdrop is painted when the first drawing needs it: not at all under an opaque picture
  // of the whole stage.
  Backdrop backdrop;
  backdrop.cr = cr;
  backdrop.target = cairo_get_target(cr);
  backdrop.pending = true;
  if (!overlay_) {
    // Each colour byte is scaled to 0..1: 0x336699 gives 0.2, 0.4 and 0.6. With an overlay the
    // stage colour is left out here, and saveScreenshot() paints it beneath the overlay instead.
    backdrop.red = ((color_ >> 16) & 0xFF) / 255.0;
    backdrop.green = ((color_ >> 8) & 0xFF) / 255.0;
    backdrop.blue = (color_ & 0xFF) / 255.0;
    backdrop.alpha = 1;
  }
  RenderContext ctx;
  ctx.cr = cr;
  ctx.target = cairo_get_target(cr);
  ctx.backdrop = &backdrop;
  ctx.clip = {0, 0, static_cast<double>(width_), static_cast<double>(height_)};
  ctx.lowQuality = quality_ == "low";
  ctx.useCaches = true;
  for (const auto& c : children()) Renderer::renderObject(*c, Matrix{}, 1.0, ctx);
  ctx.settle();
  cairo_set_source_rgb(cr, 0, 0, 0);  // lets go of the last bitmap drawn
  SampledDraws::endFrame();
}

bool Stage::saveScreenshot(const std::string& path, std::string& error) {
  cairo_surface_t* frame = render();
  CairoSurface picture;
  // Built from the bottom up: stage colour, then the overlay's drawing, then the stage's frame on
  // top.
  if (overlay_) {
    picture.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_));
    CairoContext cr(cairo_create(picture.get()));
    cairo_set_source_rgb(cr.get(), ((color_ >> 16) & 0xFF) / 255.0, ((color_ >> 8) & 0xFF) / 255.0,
                         (color_ & 0xFF) / 255.0);
    cairo_paint(cr.get());
    // Cairo needs a flush before its pixels are changed from outside, and a mark_dirty afterwards
    // so that it does not rely on stale contents.
    cairo_surface_flush(picture.get());
    overlay_->drawOverFrame(picture.get());
    cairo_surface_mark_dirty(picture.get());
    cairo_set_source_surface(cr.get(), frame, 0, 0);
    cairo_paint(cr.get());
    cairo_surface_flush(picture.get());
    frame = picture.get();
  }
  cairo_status_t st = cairo_surface_write_to_png(frame, path.c_str());
  if (st == CAIRO_STATUS_SUCCESS) return true;
  error = "cannot write the screenshot " + path + ": " + cairo_status_to_string(st);
  return false;
}

}  // namespace runtime
