/*
 * Maps back-end containers to clip controllers and steps a controller's clips on update(). A
 * lookup climbs from a container through its parents until a registered one answers, so the
 * nearest controller wins. Clips sit in a vector for order, with a map from clip to position that
 * must change together with it. Frame actions may add or remove clips, nest an update or destroy
 * the controller, so a pass walks a snapshot and checks a shared life token.
 */
#include "tavik/platform/display/TK_ClipController.h"

#include "runtime/DisplayObjectContainer.h"
#include "runtime/gpu/GpuDisplayObjectContainer.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/display/interfaces/TK_IMovieClip.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace tavik {
namespace {

// Keyed by the back-end container's address (display list or GPU layer); the weak pointer tells
// a live container from a later one at the same address.
struct Registration {
  std::weak_ptr<const void> container;
  TK_ClipController* controller;
};

std::unordered_map<const void*, Registration>& registry() {
  // Allocated once and never deleted, so a controller destroyed during static teardown can still
  // unregister.
  static auto* table = new std::unordered_map<const void*, Registration>();
  return *table;
}

// The controller filed under `at`, or null; drops an entry whose container is gone.
TK_ClipController* lookup(const void* at) {
  auto& table = registry();
  auto it = table.find(at);
  if (it == table.end()) return nullptr;
  if (it->second.container.expired()) {
    table.erase(it);  // its container is gone; this is a newer object at the same address
    return nullptr;
  }
  return it->second.controller;
}

}  // namespace

TK_ClipController::TK_ClipController(TK_ViewContainer* container) { registerController(this, container); }

TK_ClipController::~TK_ClipController() {
  unregister();
  removeAll();
}

void TK_ClipController::registerController(TK_ClipController* controller, const TK_ViewContainer* container) {
  if (!controller || !container) return;
  if (TK_View::gpuMode) {
    if (!container->gpuContainer) return;
    // The key is the base-class address, the same one the parent walk looks up; the derived
    // pointer could differ under multiple inheritance.
    const runtime::GpuDisplayObject* key = container->gpuContainer.get();
    registry()[key] = Registration{container->gpuContainer, controller};
  } else {
    if (!container->bmdContainer) return;
    const runtime::DisplayObject* key = container->bmdContainer.get();
    registry()[key] = Registration{container->bmdContainer, controller};
  }
}

TK_ClipController* TK_ClipController::getController(const TK_ViewContainer* container) {
  if (!container) return nullptr;
  return TK_View::gpuMode ? getGpuController(container->gpuContainer.get())
                          : getBmdController(container->bmdContainer.get());
}

TK_ClipController* TK_ClipController::getBmdController(const runtime::DisplayObjectContainer* container) {
  for (const runtime::DisplayObject* at = container; at; at = at->parent())
    if (TK_ClipController* c = lookup(at)) return c;
  return nullptr;
}

TK_ClipController* TK_ClipController::getGpuController(const runtime::GpuDisplayObjectContainer* container) {
  for (const runtime::GpuDisplayObject* at = container; at; at = at->parent())
    if (TK_ClipController* c = lookup(at)) return c;
  return nullptr;
}

void TK_ClipController::unregister() {
  // Scans by value, because one controller may be filed under several containers.
  auto& table = registry();
  for (auto it = table.begin(); it != table.end();) {
    if (it->second.controller == this) {
      it = table.erase(it);
    } else {
      ++it;
    }
  }
}

void TK_ClipController::addClip(TK_IMovieClip* clip) {
  if (!clip || index_.count(clip)) return;
  index_.emplace(clip, clips_.size());
  clips_.push_back(clip);
}

void TK_ClipController::removeClip(TK_IMovieClip* clip) {
  auto it = index_.find(clip);
  if (it == index_.end()) return;
  std::size_t at = it->second;
  index_.erase(it);
  ++removals_;
  clips_.erase(clips_.begin() + static_cast<std::ptrdiff_t>(at));
  // Later clips have moved down one place, so their positions are rewritten: removing B from A, B,
  // C leaves C at 1 instead of 2.
  for (std::size_t i = at; i < clips_.size(); ++i) index_[clips_[i]] = i;
}

void TK_ClipController::removeAll() {
  if (!clips_.empty()) ++removals_;
  clips_.clear();
  index_.clear();
}

void TK_ClipController::update() {
  if (stopped_ || clips_.empty()) return;
  // A nested update (from a frame action) walks a snapshot of its own.
  std::vector<TK_IMovieClip*> nested;
  std::vector<TK_IMovieClip*>& pass = updating_ ? nested : pass_;
  pass.assign(clips_.begin(), clips_.end());
  auto alive = lifeToken();
  struct Depth {
    TK_ClipController* self;
    std::shared_ptr<const bool> alive;
    // Runs on every exit, exceptions included, and leaves the counter alone once the controller is
    // gone.
    ~Depth() {
      if (*alive) --self->updating_;
    }
  } depth{this, alive};
  ++updating_;
  const std::uint64_t removalsBefore = removals_;
  for (TK_IMovieClip* clip : pass) {
    // unbound (left the stage, disposed, destroyed) meanwhile
    if (removals_ != removalsBefore && !index_.count(clip)) continue;
    clip->onEnterFrame();
    if (!*alive) return;  // a frame action destroyed this controller
  }
}

void TK_ClipController::dispose() {
  if (!disposed) {
    unregister();
    removeAll();
  }
  TK_View::dispose();
}

void TK_ClipController::Link::bind(TK_IMovieClip* clip, TK_ClipController* controller) {
  // Unbinds first, so this link never leaves its clip in two controllers; rebinding to the same
  // one moves the clip to the end of the order.
  unbind(clip);
  if (!controller) return;
  controller_ = controller;
  alive_ = controller->lifeToken();
  controller->addClip(clip);
}

void TK_ClipController::Link::unbind(TK_IMovieClip* clip) {
  // A destroyed controller yields null here, so its freed memory is not touched.
  if (TK_ClipController* c = controller()) c->removeClip(clip);
  controller_ = nullptr;
  alive_.reset();
}

}  // namespace tavik
