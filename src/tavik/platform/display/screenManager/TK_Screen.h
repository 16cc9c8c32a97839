#pragma once
#include "tavik/platform/display/screenManager/FaderRecord.h"
#include "tavik/platform/display/screenManager/TK_ScreenComponent.h"
#include "tavik/platform/display/screenManager/ScreenRecord.h"

namespace tavik {

// A full-screen component of the screen layer, with notices of its own show and hide and of the
// fades that lead to and from it (raised by the fader with the fader's record).
class TK_Screen : public TK_ScreenComponent {
 public:
  TK_Screen();
  ~TK_Screen() override;

  TK_Signal<const ScreenRecord&>& onScreenShowed() const { return *onScreenShowed_; }
  TK_Signal<const ScreenRecord&>& onScreenHidden() const { return *onScreenHidden_; }
  TK_Signal<const FaderRecord&>& onStartFade() const { return *onStartFade_; }
  TK_Signal<const FaderRecord&>& onMiddleFade() const { return *onMiddleFade_; }
  TK_Signal<const FaderRecord&>& onStopFade() const { return *onStopFade_; }

 private:
  void notifyShowed() override;
  void notifyHidden() override;

  PoolPtr<TK_Signal<const ScreenRecord&>> onScreenShowed_;
  PoolPtr<TK_Signal<const ScreenRecord&>> onScreenHidden_;
  PoolPtr<TK_Signal<const FaderRecord&>> onStartFade_;
  PoolPtr<TK_Signal<const FaderRecord&>> onMiddleFade_;
  PoolPtr<TK_Signal<const FaderRecord&>> onStopFade_;
};

}  // namespace tavik
