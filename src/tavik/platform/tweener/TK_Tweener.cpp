/*
 * Extends the base tweener with attached pools and a self-driving mode. A new tween or pool leads
 * to start(), which attaches the frame listener if the instance has a controller; each frame event
 * then runs update(). Once the last record goes and no pool is attached, the work is finished and
 * the listener detached.
 */
#include "tavik/platform/tweener/TK_Tweener.h"

#include "runtime/ProcessState.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace tavik {
namespace {
// One counter serves every tweener, so a pool moved between tweeners can compare its steppedIn
// with any of them.
std::uint64_t& updateSerial() {
  static std::uint64_t serial = 0;
  return serial;
}
}  // namespace

TK_Tweener& TK_Tweener::global() {
  static auto* instance = new TK_Tweener(true);
  [[maybe_unused]] static const bool resetRegistered = runtime::ProcessState::addReset(
      runtime::ProcessState::Layer::Engine, [] { global().clear(); });
  return *instance;
}

TK_Tweener::TK_Tweener(bool autoUpdate) {
  // startTweener() attaches the listener only from the paused state, so the instance has to begin
  // paused.
  paused = true;
  if (autoUpdate) controller_ = std::make_unique<runtime::EventDispatcher>();
}

TK_Tweener::~TK_Tweener() {
  // Pools are not owned; clearing their back pointers keeps a later destroy() of a pool from
  // calling into the freed tweener.
  for (TK_TweenPool* p = poolList.firstItem; p; p = p->next) p->_tweener = nullptr;
}

void TK_Tweener::start() {
  if (enabled_) return;
  startTweener();
  enabled_ = true;
}

void TK_Tweener::onTweenAdded() { start(); }

void TK_Tweener::addPool(TK_TweenPool* pool) {
  if (pool->_tweener) pool->_tweener->removePool(pool);
  poolList.linkHead(pool);
  pool->_tweener = this;
  start();
}

// The pool keeps its `next`, so that a walk of this list that stands on it goes on.
void TK_Tweener::removePool(TK_TweenPool* pool, bool dispose) {
  if (pool->_tweener != this) return;
  poolList.unlinkKeepNext(pool);
  pool->_tweener = nullptr;
  if (dispose) pool->destroy();
}

void TK_Tweener::startTweener() {
  if (!controller_ || !paused) return;
  controller_->addEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&TK_Tweener::onEnterFrame>(this), 10);
  paused = false;
}

void TK_Tweener::stopTweener() {
  if (!controller_) return;
  controller_->removeEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&TK_Tweener::onEnterFrame>(this));
  paused = true;
}

void TK_Tweener::onEnterFrame(runtime::Event& event) { update(&event); }

void TK_Tweener::onRecordRemoved() {
  if (objectList.firstItem || poolList.firstItem) return;
  if (!finishWork()) return;
  enabled_ = false;
  stopTweener();
}

void TK_Tweener::updatePools(runtime::Event* event) {
  std::uint64_t serial = ++updateSerial();
  std::shared_ptr<const bool> alive = lifeToken();
  for (TK_TweenPool* pool = poolList.firstItem; pool; pool = pool->next) {
    // A callback may detach and re-attach a pool, which puts it at the head. With A, B, C and B
    // re-attached during its step, B's next is A again: the serial skips A, and C still gets its
    // step.
    if (pool->_tweener != this || pool->paused || pool->steppedIn == serial) continue;
    pool->steppedIn = serial;
    pool->update(event);
    if (!*alive) return;
  }
}

void TK_Tweener::destroy() {
  stopTweener();
  // Without the controller, startTweener() and stopTweener() do nothing, so the removals below
  // cannot touch the listener.
  controller_.reset();
  while (TK_TweenPool* pool = poolList.firstItem) removePool(pool);
  TK_TweenerBase::destroy();
}

}  // namespace tavik
