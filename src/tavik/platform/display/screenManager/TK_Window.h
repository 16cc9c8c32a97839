#pragma once
#include "tavik/platform/display/screenManager/TK_ScreenComponent.h"
#include "tavik/platform/display/screenManager/WindowRecord.h"

namespace tavik {

// A component of the window layer, above the screens, that can close itself.
class TK_Window : public TK_ScreenComponent {
 public:
  TK_Window();
  ~TK_Window() override;

  // Marks the window closed (so it does not come back when a newer window closes) and raises
  // onHideWidnow; the manager hides a shown or showing window in answer.
  void closeWindow();

  TK_Signal<const WindowRecord&>& onHideWidnow() const { return *onHideWidnow_; }
  TK_Signal<const WindowRecord&>& onWidnowShowed() const { return *onWidnowShowed_; }
  TK_Signal<const WindowRecord&>& onWindowHidden() const { return *onWindowHidden_; }

  // engine-internal
  // From its creation and after each closeWindow; cleared each time the window starts showing.
  bool closed = true;
  // Links to other windows (the manager keeps its own stacks): setting one side also sets the
  // other window's opposite link; null clears only this side.
  TK_Window* prev() const { return prev_; }
  TK_Window* next() const { return next_; }
  void setPrev(TK_Window* window);
  void setNext(TK_Window* window);

 private:
  void notifyShowed() override;
  void notifyHidden() override;

  TK_Window* prev_ = nullptr;
  TK_Window* next_ = nullptr;
  PoolPtr<TK_Signal<const WindowRecord&>> onHideWidnow_;
  PoolPtr<TK_Signal<const WindowRecord&>> onWidnowShowed_;
  PoolPtr<TK_Signal<const WindowRecord&>> onWindowHidden_;
};

}  // namespace tavik
