/*
 * Draws the layer once per frame and turns raw input into touches. A frame comes as a cairo
 * surface or an SDL renderer; both are wrapped in a canvas and go through render. Input ends up in
 * touches_, where a pressed touch keeps the target found at its begin, while a hover looks its
 * target up at each move. Changes go out through send as an event holding a copy of the list, so
 * listeners work on a snapshot.
 */
#include "runtime/gpu/GpuStage.h"

#include <cairo.h>

#include <SDL.h>

#include <algorithm>

#include "runtime/Stage.h"
#include "runtime/gpu/GpuCanvas.h"
#include "runtime/gpu/GpuPainter.h"
#include "runtime/gpu/GpuTexture.h"
#include "runtime/gpu/GpuTouchEvent.h"

namespace runtime {
namespace {

std::shared_ptr<GpuStage>& currentStage() {
  // Allocated once and not deleted, so the pointer can still be read while other static objects
  // are destroyed at exit.
  static auto* s = new std::shared_ptr<GpuStage>();
  return *s;
}

}  // namespace

// A size of 0 or less becomes 1, so the stage's area is not empty.
GpuStage::GpuStage(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}

GpuStage::~GpuStage() {
  // Has to happen while this object is whole, or the stage underneath would be left with a pointer
  // to a destroyed overlay.
  detach();
  windowCanvas_.reset();
}

GpuStage* GpuStage::current() { return currentStage().get(); }

std::shared_ptr<GpuStage> GpuStage::start(Stage& stage) {
  stop();
  auto s = std::make_shared<GpuStage>(stage.stageWidth(), stage.stageHeight());
  s->attachTo(stage);
  currentStage() = s;
  return s;
}

void GpuStage::stop() {
  if (auto& s = currentStage()) {
    s->detach();
    s.reset();
  }
}

void GpuStage::attachTo(Stage& stage) {
  detach();
  over_ = &stage;
  stage.setOverlay(this);
}

void GpuStage::detach() {
  // Clears the overlay only while it is still this layer; one that has taken its place since stays
  // attached.
  if (over_ && over_->overlay() == this) over_->setOverlay(nullptr);
  over_ = nullptr;
}

void GpuStage::render(GpuCanvas& canvas, const Matrix& stageToDevice) {
  if (!canvas.renderer()) return;
  {
    // The painter sends its last batch when it is destroyed, so its block must close before
    // SDL_RenderFlush or that batch would miss the flush.
    GpuPainter painter(canvas);
    painter.renderObject(*this, stageToDevice, 1.0);
  }
  SDL_RenderFlush(canvas.renderer());
}

void GpuStage::drawOverFrame(cairo_surface_t* frame) {
  // Cairo may still hold drawing back; it must reach the frame's memory before the canvas works on
  // the same bytes.
  cairo_surface_flush(frame);
  GpuCanvas canvas(cairo_image_surface_get_data(frame), cairo_image_surface_get_width(frame),
                   cairo_image_surface_get_height(frame), cairo_image_surface_get_stride(frame));
  render(canvas);
}

void GpuStage::drawToRenderer(SDL_Renderer* renderer, const Matrix& stageToDevice) {
  if (!renderer) return;
  // The canvas is kept from frame to frame because textures remember their uploads per canvas; a
  // new one each time would upload everything again.
  if (renderer != windowRenderer_) {
    windowCanvas_ = std::make_unique<GpuCanvas>(renderer);
    windowRenderer_ = renderer;
  }
  // Textures that died while waiting do not use up the frame's turn: with a dead one, then A, then
  // B queued, this frame uploads A and the next one B.
  while (!ahead_.empty()) {
    std::shared_ptr<GpuTexture> next = ahead_.front().lock();
    ahead_.pop_front();
    if (!next) continue;
    next->sdlTexture(*windowCanvas_);
    break;
  }
  render(*windowCanvas_, stageToDevice);
}

void GpuStage::uploadAhead(const std::shared_ptr<GpuTexture>& texture) {
  // The queue holds weak pointers, so waiting for an upload does not keep a texture alive.
  if (windowCanvas_ && texture) ahead_.push_back(texture);
}

void GpuStage::rendererClosing(SDL_Renderer* renderer) {
  if (renderer != windowRenderer_) return;
  ahead_.clear();
  windowCanvas_.reset();
  // Forgotten together with the canvas, so that a later renderer at the same address still gets a
  // new canvas.
  windowRenderer_ = nullptr;
}

Rectangle GpuStage::getBounds(const GpuDisplayObject* target) const {
  Rectangle area{0, 0, static_cast<double>(width_), static_cast<double>(height_)};
  return getTransformationMatrix(target).transformRect(area);
}

GpuDisplayObject* GpuStage::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  // Children come first; the stage answers for itself only where none is hit and the point lies
  // within its area.
  if (GpuDisplayObject* hit = GpuDisplayObjectContainer::hitTest(local)) return hit;
  Rectangle area{0, 0, static_cast<double>(width_), static_cast<double>(height_)};
  return area.contains(local.x, local.y) ? this : nullptr;
}

std::shared_ptr<GpuDisplayObject> GpuStage::targetAt(double x, double y) {
  // Input is in stage px, so the stage's own transform is undone before the hit test.
  Point local = transformationMatrix().inverted().transformPoint({x, y});
  GpuDisplayObject* hit = hitTest(local);
  // Gives null for an object that no shared_ptr owns, which is why the stage itself must be held
  // by one.
  return hit ? hit->weak_from_this().lock() : nullptr;
}

// The pointer leads into touches_ and is invalid once a touch is added or removed.
GpuTouch* GpuStage::findTouch(int id) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const GpuTouch& t) { return t.id == id; });
  return it == touches_.end() ? nullptr : &*it;
}

void GpuStage::send(const GpuTouch& changed) {
  // Held for the whole dispatch, so a listener that removes the target cannot destroy it midway.
  // If the target is already gone, nothing is sent.
  std::shared_ptr<GpuDisplayObject> target = changed.target.lock();
  if (!target) return;
  // The other touches are at rest while this one changes.
  std::vector<GpuTouch> all = touches_;
  for (GpuTouch& t : all)
    if (t.id != changed.id && t.phase != GpuTouchPhase::HOVER) t.phase = GpuTouchPhase::STATIONARY;
  auto it = std::find_if(all.begin(), all.end(), [&](const GpuTouch& t) { return t.id == changed.id; });
  // An ended touch has already left touches_, so it is added to the copy for the event to show its
  // ENDED phase.
  if (it == all.end()) {
    all.push_back(changed);
  } else {
    *it = changed;
  }
  GpuTouchEvent event(std::move(all));
  target->dispatchBubbling(event);
}

void GpuStage::begin(int id, double x, double y) {
  // Drops an entry of the same id, such as the mouse's hover when its button goes down, so that
  // each id stands in the list once.
  std::erase_if(touches_, [&](const GpuTouch& t) { return t.id == id; });
  GpuTouch t;
  t.id = id;
  t.phase = GpuTouchPhase::BEGAN;
  // Previous and current position start equal, so the first event shows no movement.
  t.globalX = t.previousGlobalX = x;
  t.globalY = t.previousGlobalY = y;
  t.target = targetAt(x, y);
  touches_.push_back(t);
  send(t);
}

void GpuStage::move(int id, double x, double y) {
  GpuTouch* t = findTouch(id);
  if (!t) return;
  // The target is not looked up again: a drag keeps reporting to the object it began on, even
  // outside of it.
  t->previousGlobalX = t->globalX;
  t->previousGlobalY = t->globalY;
  t->globalX = x;
  t->globalY = y;
  t->phase = GpuTouchPhase::MOVED;
  GpuTouch copy = *t;
  send(copy);
}

void GpuStage::end(int id, double x, double y) {
  GpuTouch* t = findTouch(id);
  if (!t) return;
  // Copied because the erase below invalidates t. The touch leaves the list before the event goes
  // out, so a listener reading touches() no longer finds it.
  GpuTouch copy = *t;
  copy.previousGlobalX = copy.globalX;
  copy.previousGlobalY = copy.globalY;
  copy.globalX = x;
  copy.globalY = y;
  copy.phase = GpuTouchPhase::ENDED;
  std::erase_if(touches_, [&](const GpuTouch& o) { return o.id == id; });
  send(copy);
}

void GpuStage::touchBegin(std::int64_t finger, double x, double y) {
  std::erase_if(fingers_, [&](const Finger& f) {
    if (f.finger != finger) return false;
    std::erase_if(touches_, [&](const GpuTouch& t) { return t.id == f.id; });  // a begin without its end
    return true;
  });
  // Ids count up and are not handed out again, so a finger that returns is a new touch.
  int id = nextId_++;
  fingers_.push_back({finger, id});
  begin(id, x, y);
}

void GpuStage::touchMove(std::int64_t finger, double x, double y) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.finger == finger; });
  if (it != fingers_.end()) move(it->id, x, y);
}

void GpuStage::touchEnd(std::int64_t finger, double x, double y) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.finger == finger; });
  if (it == fingers_.end()) return;
  int id = it->id;
  fingers_.erase(it);
  end(id, x, y);
}

void GpuStage::pointerMove(double x, double y) {
  if (mouseDown_) {
    move(0, x, y);
    return;
  }
  // Hovering: the target follows the pointer; a target that is left gets one last event in
  // which its touch is gone.
  std::shared_ptr<GpuDisplayObject> target = targetAt(x, y);
  GpuTouch* t = findTouch(0);
  std::shared_ptr<GpuDisplayObject> old = t ? t->target.lock() : nullptr;
  if (!t) {
    GpuTouch hover;
    hover.id = 0;
    hover.previousGlobalX = x;
    hover.previousGlobalY = y;
    touches_.push_back(hover);
    t = &touches_.back();
  } else {
    t->previousGlobalX = t->globalX;
    t->previousGlobalY = t->globalY;
  }
  t->globalX = x;
  t->globalY = y;
  t->phase = GpuTouchPhase::HOVER;
  // Must be set before the event for the old target is built from touches_: touch 0 counts as gone
  // from there because it already names the new target.
  t->target = target;
  // Copied before any dispatch, since a listener may change touches_ and leave t dangling.
  GpuTouch copy = *t;
  if (old && old != target) {
    GpuTouchEvent out(touches_);
    old->dispatchBubbling(out);
  }
  send(copy);
}

void GpuStage::pointerButton(bool down, double x, double y) {
  if (down) {
    mouseDown_ = true;
    begin(0, x, y);
  } else if (mouseDown_) {
    mouseDown_ = false;
    end(0, x, y);
    // The pointer hovers on where it was let go.
    GpuTouch hover;
    hover.phase = GpuTouchPhase::HOVER;
    hover.globalX = hover.previousGlobalX = x;
    hover.globalY = hover.previousGlobalY = y;
    // Looked up after the ENDED event has run, so changes its listeners made to the display list
    // count. The hover is only recorded here; no event is sent for it until the pointer moves.
    hover.target = targetAt(x, y);
    touches_.push_back(hover);
  }
}

}  // namespace runtime
