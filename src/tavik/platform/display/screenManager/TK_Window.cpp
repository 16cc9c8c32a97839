/*
 * Raises a window's own notices, each carrying the window itself in a WindowRecord, and keeps the
 * two-way links between neighbouring windows.
 */
#include "tavik/platform/display/screenManager/TK_Window.h"

namespace tavik {

TK_Window::TK_Window()
    : onHideWidnow_(TK_Signal<const WindowRecord&>::create()),
      onWidnowShowed_(TK_Signal<const WindowRecord&>::create()),
      onWindowHidden_(TK_Signal<const WindowRecord&>::create()) {}

TK_Window::~TK_Window() {
}

void TK_Window::closeWindow() {
  // Set before the dispatch, so a listener that runs inside it already sees the window as closed.
  closed = true;
  onHideWidnow_->dispatch(WindowRecord{this});
}

void TK_Window::setPrev(TK_Window* window) {
  prev_ = window;
  if (window) window->next_ = this;
}

void TK_Window::setNext(TK_Window* window) {
  next_ = window;
  if (window) window->prev_ = this;
}

void TK_Window::notifyShowed() { onWidnowShowed_->dispatch(WindowRecord{this}); }
void TK_Window::notifyHidden() { onWindowHidden_->dispatch(WindowRecord{this}); }

}  // namespace tavik
