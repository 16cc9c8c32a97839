#pragma once
#include "tavik/platform/display/screenManager/FaderRecord.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/signals/TK_Signal.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace tavik {

class TK_Screen;

// The transition between two screens, shown above both layers while it runs. A subclass overrides
// startFade (calling the base first) to add its tweens to tweenPool(), and then calls middleFade()
// once and stopFade() once; the screen manager steps the pool with its own frames from right after
// startFade returns until the stop. Every notice carries the same record {fader: this}.
class TK_ScreenFader : public TK_ViewContainer {
 public:
  explicit TK_ScreenFader(bool useScreenAnimation = true);
  ~TK_ScreenFader() override;

  // Stores the screens (either may be null), sets inProgress and raises onStartFade on itself,
  // then on the first screen, then on the second.
  virtual void startFade(TK_Screen* firstScreen, TK_Screen* secondScreen);
  // Pause or play every tween of the pool.
  void pause() { tweenPool_.pauseAll(); }
  void resume() { tweenPool_.playAll(); }

  TK_TweenPool& tweenPool() { return tweenPool_; }
  bool inProgress() const { return inProgress_; }
  TK_Signal<const FaderRecord&>& onStartFade() const { return *onStartFade_; }
  TK_Signal<const FaderRecord&>& onMiddleFade() const { return *onMiddleFade_; }
  TK_Signal<const FaderRecord&>& onStopFade() const { return *onStopFade_; }

  // Stored for subclasses; the manager does not read it.
  bool useScreenAnimation;

 protected:
  // Raises onMiddleFade on itself, then on the first screen, then on the second.
  void middleFade();
  // Clears inProgress, raises onStopFade on itself, then on the screens, then leaves its parent.
  void stopFade();

  TK_Screen* firstScreen = nullptr;
  TK_Screen* secondScreen = nullptr;

 private:
  using Notice = TK_Signal<const FaderRecord&>& (TK_Screen::*)() const;
  void raise(TK_Signal<const FaderRecord&>& own, Notice onScreen);

  FaderRecord record_;
  TK_TweenPool tweenPool_;
  bool inProgress_ = false;
  PoolPtr<TK_Signal<const FaderRecord&>> onStartFade_;
  PoolPtr<TK_Signal<const FaderRecord&>> onMiddleFade_;
  PoolPtr<TK_Signal<const FaderRecord&>> onStopFade_;
};

}  // namespace tavik
