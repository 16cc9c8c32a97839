/*
 * Runs each show or hide as one cycle: drop the old completion, set the flags, arm a new callback,
 * let the subclass add tweens, and complete when none are left. Requests go out through signals,
 * which the owner of the layers answers.
 */
#include "tavik/platform/display/screenManager/TK_ScreenComponent.h"

namespace tavik {

TK_ScreenComponent::TK_ScreenComponent()
    : onGameEvent_(TK_Signal<GameFlowRecord&>::create()),
      onChangeScreen_(TK_Signal<const std::string&>::create()),
      onOpenWidnow_(TK_Signal<const std::string&>::create()) {}

TK_ScreenComponent::~TK_ScreenComponent() {
}

void TK_ScreenComponent::update() { tweener.update(); }

void TK_ScreenComponent::clearTweener() {
  // The callback goes first, since emptying the tweener with it still set could report an
  // interrupted show or hide as finished.
  tweener.addCompleteCallback(nullptr);
  tweener.clear();
}

void TK_ScreenComponent::addShowedCallback() {
  isHidden_ = false;
  isShowed_ = false;
  isAnimatied = true;
  isHiding = false;
  tweener.addCompleteCallback([this] { componentShowed(); }, true);
}

void TK_ScreenComponent::addHiddenCallback() {
  setLocked(true);
  isShowed_ = false;
  isAnimatied = true;
  isHiding = true;
  tweener.addCompleteCallback([this] { componentHidden(); }, true);
}

// A completion called at once by the manager leaves no callback behind for a later emptying of
// the tweener to call again.
void TK_ScreenComponent::componentShowed() {
  tweener.addCompleteCallback(nullptr);
  isAnimatied = false;
  isShowed_ = true;
  // Unlocked before the notice, so a listener that starts a hide at once keeps the lock which that
  // hide sets.
  setLocked(false);
  notifyShowed();
}

void TK_ScreenComponent::componentHidden() {
  tweener.addCompleteCallback(nullptr);
  isHidden_ = true;
  isAnimatied = false;
  isHiding = false;
  setLocked(false);
  notifyHidden();
}

void TK_ScreenComponent::runShow() {
  clearTweener();
  addShowedCallback();
  showAnimation();
  if (tweenerIsEmpty()) componentShowed();
}

void TK_ScreenComponent::runHide() {
  clearTweener();
  addHiddenCallback();
  hideAnimation();
  if (tweenerIsEmpty()) componentHidden();
}

void TK_ScreenComponent::dispatchGameEvent(const std::string& type) {
  GameFlowRecord record{type};
  dispatchGameEvent(type, record);
}

void TK_ScreenComponent::dispatchGameEvent(const std::string& type, GameFlowRecord& args) {
  args.type = type;
  onGameEvent_->dispatch(args);
  setLocked(true);
}

void TK_ScreenComponent::changeScreen(const std::string& screenName) {
  if (locked()) return;
  onChangeScreen_->dispatch(screenName);
  // The lock follows the dispatch so that it holds even when a listener completes a whole hide
  // within the call, which unlocks the component.
  setLocked(true);
}

void TK_ScreenComponent::openWindow(const std::string& windowName) {
  onOpenWidnow_->dispatch(windowName);
  setLocked(true);
}

}  // namespace tavik
