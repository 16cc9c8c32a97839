#pragma once
#include <string>

#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/events/GameFlowRecord.h"
#include "tavik/platform/signals/TK_Signal.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace tavik {

// The base of screens and windows: a container with the name it was registered under, its own
// tweener (stepped only by update(), durations in ticks) and the show and hide protocol that
// TK_ScreenManager drives. A subclass adds its show and hide tweens to `tweener` in
// showAnimation() and hideAnimation(); a show or hide completes when the tweener runs empty, or at
// once when the hook added nothing. Each request the component raises (a game-flow record, a
// screen, a window) locks it against pointer input until its next completed show or hide or until
// the manager shows it again, and a locked component asks for no screen change: a button whose
// notice comes after the component already asked for something (a press, then a trigger) changes
// nothing more. Made directly (TK_View::construct) and kept for the run.
class TK_ScreenComponent : public TK_ViewContainer {
 public:
  ~TK_ScreenComponent() override;

  const std::string& name() const { return name_; }
  // False from the start of a show until the end of the next hide.
  bool isHidden() const { return isHidden_; }
  // True from the end of a show until the start of the next show or hide.
  bool isShowed() const { return isShowed_; }
  bool tweenerIsEmpty() const { return tweener.isEmpty(); }

  // Game-flow records; TK_GameManager forwards them while the component is on screen.
  TK_Signal<GameFlowRecord&>& onGameEvent() const { return *onGameEvent_; }
  // A screen name, a window name: requests towards the screen manager.
  TK_Signal<const std::string&>& onChangeScreen() const { return *onChangeScreen_; }
  TK_Signal<const std::string&>& onOpenWidnow() const { return *onOpenWidnow_; }

  virtual void showAnimation() {}
  virtual void hideAnimation() {}
  // Steps the tweener once; called by the manager every frame while the component is in a
  // layer. Overrides call the base.
  virtual void update();

  // engine-internal: the protocol of the screen manager.
  bool isAnimatied = false;
  // A hide is under way (isAnimatied alone does not tell a show from a hide).
  bool isHiding = false;
  void setName(const std::string& name) { name_ = name; }
  // Drops a pending completion, then clears the tweener: a show or hide cut short never completes.
  void clearTweener();
  void addShowedCallback();
  void addHiddenCallback();
  // The completions; each runs once per show or hide.
  void componentShowed();
  void componentHidden();
  // A show or hide as the manager runs it: clearTweener, arm the completion, the animation hook,
  // and the completion at once when the hook added no tween.
  void runShow();
  void runHide();

 protected:
  TK_ScreenComponent();

  // Raises a new {type} on onGameEvent, then locks the component.
  void dispatchGameEvent(const std::string& type);
  // Sets the caller's record's type and raises that record, then locks the component.
  void dispatchGameEvent(const std::string& type, GameFlowRecord& args);
  // Asks for the screen and locks the component; nothing while it is locked.
  void changeScreen(const std::string& screenName);
  void openWindow(const std::string& windowName);

  TK_Tweener tweener;

 private:
  // The screen's or window's own "showed" and "hidden" notices.
  virtual void notifyShowed() = 0;
  virtual void notifyHidden() = 0;

  std::string name_;
  bool isHidden_ = true;
  bool isShowed_ = false;
  PoolPtr<TK_Signal<GameFlowRecord&>> onGameEvent_;
  PoolPtr<TK_Signal<const std::string&>> onChangeScreen_;
  PoolPtr<TK_Signal<const std::string&>> onOpenWidnow_;
};

}  // namespace tavik
