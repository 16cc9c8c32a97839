/*
 * Runs screen changes, fades and windows as a chain of callbacks: each show, hide or fade step
 * ends in a signal whose handler starts the next step. Screen requests wait in screensQueue;
 * showNextScreen hides the current screen, then brings in the next one through a registered fader
 * or straight through middleFadeCallback. Windows wait in nextWindows, or in prevWindows when they
 * were hidden without being closed, and are taken up as a hide completes. Since a component
 * without tweens completes within the call that starts it, handlers are subscribed and state is
 * set before that call.
 */
#include "tavik/platform/display/screenManager/TK_ScreenManager.h"

#include "runtime/Errors.h"
#include "runtime/Stage.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/errors/TK_CoreErrors.h"

namespace tavik {
namespace {

runtime::Stage* requireStage() {
  if (!TK_GlobalConstants::STAGE)
    throw runtime::Error("TK_GlobalConstants::STAGE must be set before a screen manager is made.");
  return TK_GlobalConstants::STAGE;
}

// Order counts: menu then game gives menu_game, which is not found for the way back from game to
// menu.
std::string fadeKey(const std::string& first, const std::string& second) { return first + "_" + second; }

// Steps the members present when the walk starts that are still members when reached.
template <class T>
void updateAll(TK_TavikList<T>& list) {
  // A copy is walked because update() can complete a show or hide whose handlers add or remove
  // members of this same list.
  std::vector<T*> members;
  members.reserve(list.length());
  for (T* item = list.firstItem; item;) {
    members.push_back(item);
    auto link = list.next.find(item);
    item = link == list.next.end() ? nullptr : link->second;
  }
  for (T* item : members)
    if (list.items.count(item)) item->update();
}

void removeFromLayer(TK_ViewContainer* layer, TK_View* view) {
  if (view->parent() == layer) layer->removeView(view);
}

}  // namespace

TK_ScreenManager::TK_ScreenManager()
    : stage_(requireStage()),
      stageAlive_(stage_->lifeToken()),
      onShowScreen_(TK_Signal<const ScreenRecord&>::create()),
      onHideScreen_(TK_Signal<const ScreenRecord&>::create()),
      onScreenShowed_(TK_Signal<const ScreenRecord&>::create()),
      onScreenHidden_(TK_Signal<const ScreenRecord&>::create()),
      onShowWidnow_(TK_Signal<const WindowRecord&>::create()),
      onHideWidnow_(TK_Signal<const WindowRecord&>::create()),
      onWindowShowed_(TK_Signal<const WindowRecord&>::create()),
      onWindowHidden_(TK_Signal<const WindowRecord&>::create()),
      onStartFade_(TK_Signal<const FaderRecord&>::create()),
      onMiddleFade_(TK_Signal<const FaderRecord&>::create()),
      onStopFade_(TK_Signal<const FaderRecord&>::create()) {
  screenContainer = createViewContainer();
  windowContainer = createViewContainer();
  stage_->addEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&TK_ScreenManager::onEnterFrame>(this), 0);
}

TK_ScreenManager::~TK_ScreenManager() {
  // The stage may be destroyed before the manager; the token tells, so that stage_ is not touched
  // then.
  if (*stageAlive_)
    stage_->removeEventListener(runtime::Event::ENTER_FRAME, runtime::delegate<&TK_ScreenManager::onEnterFrame>(this));
}

void TK_ScreenManager::dispose() {
  if (!disposed) {
    for (TK_ViewContainer* layer : {screenContainer, windowContainer}) {
      // Registered screens and windows are taken out first, so that a layer is disposed without
      // them.
      layer->removeAll();
      layer->dispose();
    }
  }
  TK_ViewContainer::dispose();
}

TK_Screen* TK_ScreenManager::registerScreen(const std::string& name, TK_Screen* screen) {
  screen->setName(name);
  // Registering a name again replaces what later lookups find; an earlier screen already in the
  // layer stays there.
  screens[name] = screen;
  return screen;
}

TK_Window* TK_ScreenManager::registerWindow(const std::string& name, TK_Window* window) {
  window->setName(name);
  windows[name] = window;
  return window;
}

void TK_ScreenManager::registerFade(TK_ScreenFader* fader, const std::string& firstScreen,
                                    const std::string& secondScreen) {
  fades[fadeKey(firstScreen, secondScreen)] = fader;
}

TK_Screen* TK_ScreenManager::getScreen(const std::string& name) const {
  auto it = screens.find(name);
  // The lookups depend on the error call not returning, since the next line dereferences the
  // iterator.
  if (it == screens.end()) TK_CoreErrors::screenError(name);
  return it->second;
}

TK_Window* TK_ScreenManager::getWindow(const std::string& name) const {
  auto it = windows.find(name);
  if (it == windows.end()) TK_CoreErrors::windowError(name);
  return it->second;
}

TK_ScreenFader* TK_ScreenManager::getFader(const std::string& firstScreen, const std::string& secondScreen) const {
  auto it = fades.find(fadeKey(firstScreen, secondScreen));
  if (it == fades.end()) TK_CoreErrors::faderError();
  return it->second;
}

bool TK_ScreenManager::existFade(const std::string& firstScreen, const std::string& secondScreen) const {
  return fades.count(fadeKey(firstScreen, secondScreen)) > 0;
}

// ---- screens

void TK_ScreenManager::changeScreen(const std::string& name, bool forced) {
  TK_Screen* screen = getScreen(name);
  // A forced change skips the queue, the hide of the current screen and the search for a fader.
  if (forced) {
    screenContainer->removeAll();
    windowContainer->removeAll();
    showScreen(screen);
    return;
  }
  screensQueue.push_back(screen);
  showNextScreen();
}

void TK_ScreenManager::showNextScreen() {
  // During a fade or while a screen is being swapped in, a request just stays queued; the end of
  // that step comes back here.
  if (currentFader_ || serving_) return;
  if (currentScreen_ && !currentScreen_->isHidden()) {
    // A screen in the middle of its animation is left to finish it: screenShowedCallback or
    // screenHiddenCallback then calls this method again.
    if (!currentScreen_->isAnimatied) hideScreen();
    return;
  }
  if (screensQueue.empty()) return;
  // The newest request is served first: with A and then B queued, B is shown, and once its show
  // completes it is hidden again for A.
  nextScreen_ = screensQueue.back();
  screensQueue.pop_back();
  if (currentScreen_) {
    auto fade = fades.find(fadeKey(currentScreen_->name(), nextScreen_->name()));
    if (fade != fades.end()) {
      startFade(fade->second);
    } else {
      // Without a fader the middle step is called directly, so both ways swap the screens through
      // the same code.
      middleFadeCallback(FaderRecord{});
    }
    return;
  }
  // The first screen: no hide, no middle.
  TK_Screen* first = nextScreen_;
  nextScreen_ = nullptr;
  // If the show completes inside showScreen, its callback calls showNextScreen again; serving_
  // makes that call return, and the test below resumes the queue afterwards.
  serving_ = true;
  showScreen(first);
  serving_ = false;
  if (!screensQueue.empty()) showNextScreen();
}

void TK_ScreenManager::hideScreen() {
  TK_Screen* screen = currentScreen_;
  onHideScreen_->dispatch(ScreenRecord{screen});
  // Subscribed for this one hide, and before runHide, which may already complete it.
  screen->onScreenHidden().add(runtime::delegate<&TK_ScreenManager::screenHiddenCallback>(this));
  screen->runHide();
}

void TK_ScreenManager::screenHiddenCallback(const ScreenRecord& record) {
  TK_Screen* screen = record.screen;
  screen->onScreenHidden().remove(runtime::delegate<&TK_ScreenManager::screenHiddenCallback>(this));
  onScreenHidden_->dispatch(ScreenRecord{screen});
  showNextScreen();
}

void TK_ScreenManager::startFade(TK_ScreenFader* fader) {
  // Set before the fader starts, because showNextScreen waits on it and showScreen leaves the show
  // animation to the fader's stop.
  currentFader_ = fader;
  addView(fader);
  fader->onMiddleFade().add(runtime::delegate<&TK_ScreenManager::middleFadeCallback>(this));
  fader->onStopFade().add(runtime::delegate<&TK_ScreenManager::stopFadeCallback>(this));
  fader->startFade(currentScreen_, nextScreen_);
  // A fade that ran to its end inside startFade has already been through stopFadeCallback, which
  // cleared currentFader_; adding its pool now would leave it registered after the fade.
  if (currentFader_ == fader) tweener.addPool(&fader->tweenPool());
  onStartFade_->dispatch(FaderRecord{fader});
}

void TK_ScreenManager::middleFadeCallback(const FaderRecord&) {
  // The earlier value is put back at the end rather than false, so that a nested call does not
  // lift the guard of an outer one.
  bool wasServing = serving_;
  serving_ = true;
  onMiddleFade_->dispatch(FaderRecord{currentFader_});
  if (TK_Screen* old = currentScreen_) {
    // The old screen leaves before the new one enters, so a change from a screen to itself still
    // ends with it in the list and the layer.
    activeScreens.removeItem(old);
    removeFromLayer(screenContainer, old);
  }
  TK_Screen* screen = nextScreen_;
  if (!currentFader_) nextScreen_ = nullptr;  // with a fader, its stop still needs it
  if (screen) showScreen(screen);
  serving_ = wasServing;
  // Takes up requests that serving_ held back during the swap; under a fader they wait for its
  // stop and the show that follows.
  if (!serving_ && !currentFader_ && !screensQueue.empty()) showNextScreen();
}

void TK_ScreenManager::showScreen(TK_Screen* screen) {
  currentScreen_ = screen;
  onShowScreen_->dispatch(ScreenRecord{screen});
  activeScreens.addItem(screen);
  screenContainer->addView(screen);
  subscribeRequests(screen);
  screen->onScreenShowed().add(runtime::delegate<&TK_ScreenManager::screenShowedCallback>(this));
  // Holds only until the show completes, when componentShowed unlocks the screen whatever this
  // value was.
  screen->setLocked(lockShowedScreen);
  // Under a fader the screen is in the layer but does not animate yet; stopFadeCallback runs its
  // show.
  if (!currentFader_) screen->runShow();
}

void TK_ScreenManager::screenShowedCallback(const ScreenRecord& record) {
  TK_Screen* screen = record.screen;
  screen->onScreenShowed().remove(runtime::delegate<&TK_ScreenManager::screenShowedCallback>(this));
  onScreenShowed_->dispatch(ScreenRecord{screen});
  if (!screensQueue.empty()) showNextScreen();
}

void TK_ScreenManager::stopFadeCallback(const FaderRecord& record) {
  TK_ScreenFader* fader = record.fader;
  onStopFade_->dispatch(FaderRecord{fader});
  fader->onMiddleFade().remove(runtime::delegate<&TK_ScreenManager::middleFadeCallback>(this));
  fader->onStopFade().remove(runtime::delegate<&TK_ScreenManager::stopFadeCallback>(this));
  tweener.removePool(&fader->tweenPool());
  // Both fields are cleared before runShow. A show without tweens completes at once and leads to
  // showNextScreen, which would return if a fader were still set, and which may store a new
  // nextScreen_ of its own.
  currentFader_ = nullptr;
  TK_Screen* screen = nextScreen_;
  nextScreen_ = nullptr;
  if (screen) screen->runShow();
}

// ---- windows

void TK_ScreenManager::showWindowByName(const std::string& name) {
  nextWindows.push_back(getWindow(name));
  if (currentWindow_) {
    // If the current window is still animating, the request stays in nextWindows and is taken when
    // that show or hide completes.
    if (!currentWindow_->isAnimatied) hideWindow(currentWindow_);
  } else {
    showWindow(popWindow(nextWindows));
  }
}

void TK_ScreenManager::showWindow(TK_Window* window) {
  onShowWidnow_->dispatch(WindowRecord{window});
  // Screens under a window take no input until hideWindow or clearWindows unlocks the layer; when
  // another window follows, its own showWindow locks it again.
  screenContainer->setLocked(true);
  currentWindow_ = window;
  activeWindows.addItem(window);
  windowContainer->addView(window);
  subscribeRequests(window);
  window->onHideWidnow().add(runtime::delegate<&TK_ScreenManager::hideWindowCallback>(this));
  window->onWidnowShowed().add(runtime::delegate<&TK_ScreenManager::windowShowedCallback>(this));
  window->setLocked(lockShowedWindow);
  window->closed = false;
  window->runShow();
}

void TK_ScreenManager::windowShowedCallback(const WindowRecord& record) {
  TK_Window* window = record.window;
  window->onWidnowShowed().remove(runtime::delegate<&TK_ScreenManager::windowShowedCallback>(this));
  onWindowShowed_->dispatch(WindowRecord{window});
  // A window requested during this show is opened next; this one is not hidden for it.
  if (!nextWindows.empty()) showWindow(popWindow(nextWindows));
}

void TK_ScreenManager::hideWindow(TK_Window* window) {
  onHideWidnow_->dispatch(WindowRecord{window});
  screenContainer->setLocked(false);
  window->onWindowHidden().add(runtime::delegate<&TK_ScreenManager::windowHiddenCallback>(this));
  window->runHide();
}

// Only a window in the layer that is not hiding yet is hidden: a second close while it hides, or
// the close of a window that clearWindows dropped, starts nothing.
void TK_ScreenManager::hideWindowCallback(const WindowRecord& record) {
  TK_Window* window = record.window;
  if (window->isHiding || !activeWindows.items.count(window)) return;
  hideWindow(window);
}

void TK_ScreenManager::windowHiddenCallback(const WindowRecord& record) {
  TK_Window* window = record.window;
  activeWindows.removeItem(window);
  removeFromLayer(windowContainer, window);
  // Another window may have become current while this one was still open, and must stay so.
  if (currentWindow_ == window) currentWindow_ = nullptr;
  // With A open and B requested, A hides with closed still false and is kept here while B is shown
  // from nextWindows. When B later hides with closed set, A comes back.
  if (!window->closed) prevWindows.push_back(window);
  onWindowHidden_->dispatch(WindowRecord{window});
  // Unsubscribed before the next window is shown, since that may be this same window and
  // showWindow subscribes it afresh.
  window->onHideWidnow().remove(runtime::delegate<&TK_ScreenManager::hideWindowCallback>(this));
  window->onWidnowShowed().remove(runtime::delegate<&TK_ScreenManager::windowShowedCallback>(this));
  if (!nextWindows.empty()) {
    showWindow(popWindow(nextWindows));
  } else if (!prevWindows.empty()) {
    showWindow(popWindow(prevWindows));
  } else if (currentScreen_) {
    // A screen that asked for a window through openWindow locked itself; with no window left to
    // show, it is released here.
    currentScreen_->setLocked(false);
  }
}

void TK_ScreenManager::clearWindows() {
  nextWindows.clear();
  prevWindows.clear();
  // Windows dropped here get no hide animation and no hidden notice, and update() stops stepping
  // them.
  activeWindows.removeAll();
  windowContainer->removeAll();
  screenContainer->setLocked(false);
  if (TK_Window* window = currentWindow_) {
    // No hide runs, so windowHiddenCallback will not remove these subscriptions for the current
    // window.
    window->onHideWidnow().remove(runtime::delegate<&TK_ScreenManager::hideWindowCallback>(this));
    window->onWidnowShowed().remove(runtime::delegate<&TK_ScreenManager::windowShowedCallback>(this));
    currentWindow_ = nullptr;
  }
}

// Takes the newest entry, so the window requested or set aside last comes first. The stack must
// not be empty: callers test it or have just pushed to it.
TK_Window* TK_ScreenManager::popWindow(std::vector<TK_Window*>& stack) {
  TK_Window* window = stack.back();
  stack.pop_back();
  return window;
}

// ---- requests raised by components

void TK_ScreenManager::subscribeRequests(TK_ScreenComponent* component) {
  component->onChangeScreen().add(runtime::delegate<&TK_ScreenManager::changeScreenRequest>(this));
  component->onOpenWidnow().add(runtime::delegate<&TK_ScreenManager::openWindowRequest>(this));
}

void TK_ScreenManager::changeScreenRequest(const std::string& name) {
  // A request that arrives while the manager is locked is dropped, not queued.
  if (!isLocked) changeScreen(name);
}

// A request for the window already shown is dropped; one for the current window while it hides
// shows it again once its hide has completed.
void TK_ScreenManager::openWindowRequest(const std::string& name) {
  if (isLocked || (currentWindow_ && currentWindow_->name() == name && !currentWindow_->isHiding)) return;
  showWindowByName(name);
}

void TK_ScreenManager::update(runtime::Event&) {
  // Stepped first, as it holds the pool of a running fade: a fade that stops in this frame starts
  // the new screen's show, which can take its first step in the same frame below.
  tweener.update();
  updateAll(activeWindows);
  updateAll(activeScreens);
}

}  // namespace tavik
