#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "tavik/platform/data/TK_TavikList.h"
#include "tavik/platform/display/screenManager/FaderRecord.h"
#include "tavik/platform/display/screenManager/TK_Screen.h"
#include "tavik/platform/display/screenManager/TK_ScreenFader.h"
#include "tavik/platform/display/screenManager/ScreenRecord.h"
#include "tavik/platform/display/screenManager/TK_Window.h"
#include "tavik/platform/display/screenManager/WindowRecord.h"
#include "tavik/platform/signals/TK_Signal.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace tavik {

// Owns the named screens, windows and faders of a game and sequences them. Screen requests go
// through a queue (served newest first, each as a full change: hide, fade or instant middle, show);
// windows open in a layer above the screens with a stack that brings back a window that a newer
// one covered. Children, bottom to top: whatever a subclass puts at index 0, screenContainer,
// windowContainer, and a running fader. Notices are raised synchronously; a listener may make new
// requests, which are queued or stacked and served by the same rules.
//
// Frame order: the manager listens for "enterFrame" on TK_GlobalConstants::STAGE (which must be set
// before a manager is made) at priority 0, below the global TK_Tweener's priority 10, so each frame
// the global tweener runs first and then update() steps the manager's tweener (a running fader's
// pool first), every window in its layer and then every screen in its layer. Durations in ticks.
// Made directly (TK_View::construct) and kept for the run; components and faders are not owned.
class TK_ScreenManager : public TK_ViewContainer {
 public:
  TK_ScreenManager();
  ~TK_ScreenManager() override;
  // Gives its two layer containers back to their pool; screens, windows and faders are not its own.
  void dispose() override;

  // Gives the component its name and files it under it (replacing an earlier entry); returns it
  // with its own type.
  TK_Screen* registerScreen(const std::string& name, TK_Screen* screen);
  TK_Window* registerWindow(const std::string& name, TK_Window* window);
  template <class S>
  S* registerScreen(const std::string& name, S* screen) {
    registerScreen(name, static_cast<TK_Screen*>(screen));
    return screen;
  }
  template <class W>
  W* registerWindow(const std::string& name, W* window) {
    registerWindow(name, static_cast<TK_Window*>(window));
    return window;
  }
  // The fader of changes from firstScreen to secondScreen (by name; direction matters).
  void registerFade(TK_ScreenFader* fader, const std::string& firstScreen, const std::string& secondScreen);

  // Throw "CORE_ERROR: Screen error.", "CORE_ERROR: Window error.", "CORE_ERROR: Fader error.".
  TK_Screen* getScreen(const std::string& name) const;
  TK_Window* getWindow(const std::string& name) const;
  TK_ScreenFader* getFader(const std::string& firstScreen, const std::string& secondScreen) const;
  bool existFade(const std::string& firstScreen, const std::string& secondScreen) const;

  // Queues the screen and serves the queue. Forced: empties both layers without notices and shows
  // the screen at once (the queue, stacks and active lists stay as they are).
  void changeScreen(const std::string& name, bool forced = false);
  // Stacks the window; a current window hides first (or, while it animates, the new one shows on
  // top once that animation has completed).
  void showWindowByName(const std::string& name);
  // Shows the window at once on top, bypassing the stack.
  void showWindow(TK_Window* window);
  // Drops every window without notices, the windows waiting to return included.
  void clearWindows();

  TK_Screen* currentScreen() const { return currentScreen_; }
  TK_Window* currentWindow() const { return currentWindow_; }
  // Non-null from a fade's start to its stop.
  TK_ScreenFader* currentFader() const { return currentFader_; }
  bool hasNextWindow() const { return !nextWindows.empty(); }
  bool hasPrevWindow() const { return !prevWindows.empty(); }

  TK_Signal<const ScreenRecord&>& onShowScreen() const { return *onShowScreen_; }
  TK_Signal<const ScreenRecord&>& onHideScreen() const { return *onHideScreen_; }
  TK_Signal<const ScreenRecord&>& onScreenShowed() const { return *onScreenShowed_; }
  TK_Signal<const ScreenRecord&>& onScreenHidden() const { return *onScreenHidden_; }
  TK_Signal<const WindowRecord&>& onShowWidnow() const { return *onShowWidnow_; }
  TK_Signal<const WindowRecord&>& onHideWidnow() const { return *onHideWidnow_; }
  TK_Signal<const WindowRecord&>& onWindowShowed() const { return *onWindowShowed_; }
  TK_Signal<const WindowRecord&>& onWindowHidden() const { return *onWindowHidden_; }
  TK_Signal<const FaderRecord&>& onStartFade() const { return *onStartFade_; }
  // At the middle of every change between two screens; `fader` is null without one.
  TK_Signal<const FaderRecord&>& onMiddleFade() const { return *onMiddleFade_; }
  TK_Signal<const FaderRecord&>& onStopFade() const { return *onStopFade_; }

  // While true, screen and window requests raised by components are dropped.
  bool isLocked = false;
  // The `locked` value a screen gets when it becomes current, a window when it starts showing.
  bool lockShowedScreen = false;
  bool lockShowedWindow = false;
  TK_ViewContainer* screenContainer;
  TK_ViewContainer* windowContainer;

 protected:
  // Once per stage frame; overrides call the base first.
  virtual void update(runtime::Event& event);

  TK_Tweener tweener;
  std::map<std::string, TK_Screen*> screens;
  std::map<std::string, TK_Window*> windows;
  std::map<std::string, TK_ScreenFader*> fades;
  TK_TavikList<TK_Screen> activeScreens;
  TK_TavikList<TK_Window> activeWindows;
  std::vector<TK_Screen*> screensQueue;
  std::vector<TK_Window*> nextWindows;
  std::vector<TK_Window*> prevWindows;

 private:
  void onEnterFrame(runtime::Event& event) { update(event); }
  void showNextScreen();
  void hideScreen();
  void startFade(TK_ScreenFader* fader);
  void showScreen(TK_Screen* screen);
  void hideWindow(TK_Window* window);
  void screenHiddenCallback(const ScreenRecord& record);
  void screenShowedCallback(const ScreenRecord& record);
  void middleFadeCallback(const FaderRecord& record);
  void stopFadeCallback(const FaderRecord& record);
  void windowShowedCallback(const WindowRecord& record);
  void windowHiddenCallback(const WindowRecord& record);
  void hideWindowCallback(const WindowRecord& record);
  void changeScreenRequest(const std::string& name);
  void openWindowRequest(const std::string& name);
  void subscribeRequests(TK_ScreenComponent* component);
  TK_Window* popWindow(std::vector<TK_Window*>& stack);

  TK_Screen* currentScreen_ = nullptr;
  TK_Screen* nextScreen_ = nullptr;
  TK_Window* currentWindow_ = nullptr;
  TK_ScreenFader* currentFader_ = nullptr;
  // A middle or a first show is under way: requests made meanwhile wait for it to end.
  bool serving_ = false;
  runtime::Stage* stage_;
  std::shared_ptr<const bool> stageAlive_;

  PoolPtr<TK_Signal<const ScreenRecord&>> onShowScreen_;
  PoolPtr<TK_Signal<const ScreenRecord&>> onHideScreen_;
  PoolPtr<TK_Signal<const ScreenRecord&>> onScreenShowed_;
  PoolPtr<TK_Signal<const ScreenRecord&>> onScreenHidden_;
  PoolPtr<TK_Signal<const WindowRecord&>> onShowWidnow_;
  PoolPtr<TK_Signal<const WindowRecord&>> onHideWidnow_;
  PoolPtr<TK_Signal<const WindowRecord&>> onWindowShowed_;
  PoolPtr<TK_Signal<const WindowRecord&>> onWindowHidden_;
  PoolPtr<TK_Signal<const FaderRecord&>> onStartFade_;
  PoolPtr<TK_Signal<const FaderRecord&>> onMiddleFade_;
  PoolPtr<TK_Signal<const FaderRecord&>> onStopFade_;
};

}  // namespace tavik
